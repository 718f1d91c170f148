// The fit's search: the highest quality step that fits, in at most three probes, and never a
// step claimed as the highest without the one above it tried.
#include "audio/quality_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace imagegen::audio {
namespace {

// Bytes that grow with the step as the encoder's bit rates do, roughly doubling every 4 steps.
double Curve(int step) { return 1000 * std::pow(2.0, step / 4.0); }

TEST(QualityFit, HighestFittingStepInThreeProbesAtMost) {
  // The music's bytes against the estimate: as estimated, far smaller, larger, and a curve of
  // another shape (quiet songs gain less at the high steps).
  const struct {
    const char* name;
    double (*actual)(int);
  } musics[] = {
      {"as estimated", [](int step) { return Curve(step); }},
      {"a third", [](int step) { return Curve(step) / 3; }},
      {"three times", [](int step) { return Curve(step) * 3; }},
      {"flatter", [](int step) { return 800 * std::pow(2.0, step / 5.0); }},
  };
  for (const auto& music : musics) {
    for (int answer = -1; answer < kQualitySteps; ++answer) {
      SCOPED_TRACE(std::string(music.name) + ", answer " + std::to_string(answer));
      // Room just above the bytes of the answer step (below the lowest when none fits).
      const double bytesAtAnswer = answer < 0 ? music.actual(0) / 2 : music.actual(answer);
      const int64_t room = int64_t(bytesAtAnswer) + 1;
      int probes = 0;
      const FitResult result = FindHighestFittingStep(
          Curve,
          [&](int step) {
            ++probes;
            const int64_t bytes = int64_t(music.actual(step));
            return FitProbe{step, bytes, bytes <= room};
          },
          room);
      EXPECT_LE(probes, kMostProbes);
      EXPECT_EQ(answer, result.step);
      // Settled, but for a few steps near the top where the music's curve is flatter than the
      // estimate's: there the step above was not tried, and the command line says so.
      if (answer >= 0 && !result.proven) {
        EXPECT_STREQ("flatter", music.name);
      }
      if (answer < 0) {
        EXPECT_FALSE(result.proven);
      }
    }
  }
}

}  // namespace
}  // namespace imagegen::audio
