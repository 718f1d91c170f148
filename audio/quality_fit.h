// The search for the highest Vorbis quality, in steps of 0.5 from -1 to 10, at which a list of
// songs fits the device: each probe encodes every song, so the search makes at most three.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace imagegen::audio {

constexpr int kQualitySteps = 23;  // -1, -0.5, 0, ..., 10
inline double QualityOfStep(int step) { return -1 + 0.5 * step; }
constexpr int kMostProbes = 3;

struct FitProbe {
  int step = 0;
  int64_t bytes = 0;  // of all the songs at that step
  bool fits = false;
};

struct FitResult {
  int step = -1;  // the highest step found to fit; -1 when none did
  // The next step up was tried and did not fit (or the step is the highest there is): step is
  // the highest that fits, not just the highest of those tried.
  bool proven = false;
  std::vector<FitProbe> probes;  // in the order they were made
};

// estimate(step): the songs' bytes at step by the encoder's nominal bit rate (no encode);
// probe(step): encodes them all at step, their bytes and whether they fit; room: the bytes the
// device has for them. Each probe aims at the edge between the steps that fit and those that do
// not, as the last measure scaled by the estimates predicts it, from the side still open.
FitResult FindHighestFittingStep(const std::function<double(int)>& estimate,
                                 const std::function<FitProbe(int)>& probe, int64_t room);

}  // namespace imagegen::audio
