#include "audio/quality_fit.h"

#include <algorithm>

namespace imagegen::audio {

namespace {

// The highest step in [from, to] whose predicted bytes fit room, from-1 when none does; the
// prediction scales a measured probe by the estimates, which follow the encoder's own table of
// bit rates by quality while the measure brings in what the music asks.
int HighestPredictedToFit(const std::function<double(int)>& estimate, const FitProbe* basis,
                          int64_t room, int from, int to) {
  int best = from - 1;
  for (int step = from; step <= to; ++step) {
    double predicted = estimate(step);
    if (basis) predicted *= double(basis->bytes) / std::max(1.0, estimate(basis->step));
    if (predicted <= double(room)) best = step;
  }
  return best;
}

}  // namespace

FitResult FindHighestFittingStep(const std::function<double(int)>& estimate,
                                 const std::function<FitProbe(int)>& probe, int64_t room) {
  FitResult result;
  int below = -1;             // highest step known to fit
  int above = kQualitySteps;  // lowest step known not to fit
  int nearest = -1;           // the probe that predictions scale from
  for (int made = 0; made < kMostProbes && above - below > 1; ++made) {
    int step =
        HighestPredictedToFit(estimate, nearest < 0 ? nullptr : &result.probes[size_t(nearest)],
                              room, below + 1, above - 1);
    if (step <= below) {
      // The prediction says the known fitting step is the highest: its next step settles it.
      step = below + 1;
    } else if (below >= 0 && above == kQualitySteps && step + 1 < above) {
      // With a fitting step known and none known too big, the step above the predicted highest
      // is tried: too big, as it should be, it leaves one step between the two to try, where
      // the predicted step itself would leave the top open.
      step += 1;
    }
    result.probes.push_back(probe(step));
    if (result.probes.back().fits) {
      below = step;
    } else {
      above = step;
    }
    // The next prediction scales from this measure, the nearest to where the answer now lies.
    nearest = int(result.probes.size()) - 1;
  }
  result.step = below;
  result.proven = below >= 0 && above - below == 1;
  return result;
}

}  // namespace imagegen::audio
