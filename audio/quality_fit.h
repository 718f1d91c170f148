// The search for the highest Vorbis quality, in steps of 0.5 from -1 to 10, at which a list of
// songs fits the device. Predictions are cheap (pieces of the songs encoded, see
// PredictSongBytes); encodes of the whole list are not: the list is encoded at the step the
// predictions give, and again only at a step next to it, when that encode misses or when the
// step above is too close to call by its prediction.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace imagegen::audio {

constexpr int kQualitySteps = 23;  // -1, -0.5, 0, ..., 10
inline double QualityOfStep(int step) { return -1 + 0.5 * step; }

// A prediction of the step above the answer is taken as proof that it does not fit only when
// it is over the room by more than this share: the predictions of pieces of the songs come to
// within a per cent or two of the whole songs' bytes.
constexpr double kPredictionMargin = 0.03;

struct FitProbe {
  int step = 0;
  int64_t bytes = 0;  // of all the songs at that step
  bool fits = false;
  bool encoded = true;  // false: bytes are a prediction, scaled by the encodes made
};

struct FitResult {
  int step = -1;  // the highest step that fits; -1 when none does
  // The step above the answer as it was judged (encoded, or predicted well over the room);
  // its step is kQualitySteps when the answer is the highest step there is.
  FitProbe next;
  std::vector<FitProbe> probes;  // the encodes of the whole list, in the order they were made
};

// predict(step): the songs' bytes at step by the cheap measure; encode(step): encodes them all
// at step, their bytes and whether they fit; room: the bytes the device has for them.
// nominal(step): the encoder's announced bytes for the songs' lengths (no encode at all), for
// the first guess.
FitResult FindHighestFittingStep(const std::function<double(int)>& nominal,
                                 const std::function<double(int)>& predict,
                                 const std::function<FitProbe(int)>& encode, int64_t room);

}  // namespace imagegen::audio
