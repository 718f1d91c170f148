// The fit's search: always the highest quality step that fits, the step above judged too big
// either by its encode or by a prediction well over the room, and the whole list encoded once
// when the prediction is right.
#include "audio/quality_fit.h"

#include <gtest/gtest.h>

#include <cmath>

namespace imagegen::audio {
namespace {

// Bytes that grow with the step as the encoder's bit rates do, roughly doubling every 4 steps.
double Curve(int step) { return 1000 * std::pow(2.0, step / 4.0); }

TEST(QualityFit, HighestFittingStepWithTheStepAboveShownTooBig) {
  // The music's bytes against the encoder's table: as announced, far smaller, larger, and a
  // curve of another shape (quiet songs gain less at the high steps).
  const struct {
    const char* name;
    double (*actual)(int);
  } musics[] = {
      {"as announced", [](int step) { return Curve(step); }},
      {"a third", [](int step) { return Curve(step) / 3; }},
      {"three times", [](int step) { return Curve(step) * 3; }},
      {"flatter", [](int step) { return 800 * std::pow(2.0, step / 5.0); }},
  };
  // Predictions from pieces of the songs: off by up to two per cent either way.
  for (const double error : {-0.02, 0.0, 0.02}) {
    for (const auto& music : musics) {
      for (int answer = -1; answer < kQualitySteps; ++answer) {
        SCOPED_TRACE(std::string(music.name) + ", answer " + std::to_string(answer) +
                     ", prediction off by " + std::to_string(error));
        // Room just above the bytes of the answer step (below the lowest when none fits).
        const double bytesAtAnswer = answer < 0 ? music.actual(0) / 2 : music.actual(answer);
        const int64_t room = int64_t(bytesAtAnswer) + 1;
        std::vector<int> encodes;
        const FitResult result = FindHighestFittingStep(
            Curve, [&](int step) { return music.actual(step) * (1 + error); },
            [&](int step) {
              encodes.push_back(step);
              const int64_t bytes = int64_t(music.actual(step));
              return FitProbe{step, bytes, bytes <= room};
            },
            room);
        EXPECT_EQ(answer, result.step);
        ASSERT_EQ(encodes.size(), result.probes.size());
        // The step above is too big, as encoded or as its prediction says, and the prediction
        // taken as proof is over the room.
        if (answer + 1 < kQualitySteps) {
          EXPECT_EQ(answer + 1, result.next.step);
          EXPECT_FALSE(result.next.fits);
          EXPECT_GT(music.actual(answer + 1), double(room));
          if (!result.next.encoded) {
            EXPECT_GT(double(result.next.bytes), double(room));
          }
        } else {
          EXPECT_EQ(kQualitySteps, result.next.step);
        }
        // Right predictions encode the whole list once, or twice when the step above is too
        // close to call; wrong ones move by one step for each miss.
        EXPECT_LE(encodes.size(), 3u);
      }
    }
  }
}

}  // namespace
}  // namespace imagegen::audio
