#include "audio/quality_fit.h"

#include <algorithm>
#include <map>

namespace imagegen::audio {

namespace {

// The highest step in [0, kQualitySteps) whose bytes by measure fit room, or 0 when none does:
// the lowest step is then encoded, to be sure.
int HighestWithin(const std::function<double(int)>& measure, double room) {
  int best = 0;
  for (int step = 0; step < kQualitySteps; ++step)
    if (measure(step) <= room) best = step;
  return best;
}

}  // namespace

FitResult FindHighestFittingStep(const std::function<double(int)>& nominal,
                                 const std::function<double(int)>& predict,
                                 const std::function<FitProbe(int)>& encode, int64_t room) {
  FitResult result;
  std::map<int, double> predicted;
  const auto prediction = [&](int step) {
    const auto known = predicted.find(step);
    if (known != predicted.end()) return known->second;
    return predicted[step] = predict(step);
  };
  // A first guess by the encoder's own table, one prediction to scale it by the music, then
  // the predictions themselves from there, a step at a time.
  int step = HighestWithin(nominal, double(room));
  const double scale = prediction(step) / std::max(1.0, nominal(step));
  step = HighestWithin([&](int s) { return nominal(s) * scale; }, double(room));
  while (step > 0 && prediction(step) > double(room)) --step;
  while (step + 1 < kQualitySteps && prediction(step + 1) <= double(room)) ++step;

  // Encodes, scaled into the predictions: from the step predicted, down while it does not fit,
  // up while the step above may.
  double calibration = 1;
  for (;;) {
    const FitProbe made = encode(step);
    result.probes.push_back(made);
    calibration = double(made.bytes) / std::max(1.0, prediction(step));
    if (!made.fits) {
      if (result.step >= 0 || step == 0) {
        // The step below was found to fit (or there is none): this one settles the search.
        result.next = made;
        return result;
      }
      --step;
      continue;
    }
    result.step = step;
    if (step + 1 == kQualitySteps) {
      result.next = {kQualitySteps, 0, false, false};
      return result;
    }
    // The step above: encoded already and too big, too big by a clear margin on its
    // prediction, or encoded now to be sure.
    for (const FitProbe& earlier : result.probes) {
      if (earlier.step == step + 1) {
        result.next = earlier;
        return result;
      }
    }
    const double above = prediction(step + 1) * calibration;
    if (above > double(room) * (1 + kPredictionMargin)) {
      result.next = {step + 1, int64_t(above), false, false};
      return result;
    }
    ++step;
  }
}

}  // namespace imagegen::audio
