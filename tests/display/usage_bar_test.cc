#include "ui/display/usage_bar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/display/bar_runs.h"

namespace imagegen {
namespace {

TEST(UsageBarTest, IsA501By20BitmapOfFreeSpace) {
  UsageBar bar;
  EXPECT_EQ(bar.Bitmap().Width(), 501);
  EXPECT_EQ(bar.Bitmap().Height(), 20);
  EXPECT_EQ(BarRuns(bar.Bitmap()), "pale 0-500");
}

TEST(UsageBarTest, FillBarTruncatesTheLeftEdgeAndRoundsTheRightEdgeUp) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 501 x (6/501) and 501 x (7/501) are exactly 6 and 7, so the right edges 6.5 and 7.5 go to
  // their even neighbours 6 and 8.
  ASSERT_EQ(501 * (6.0 / 501), 6.0);
  ASSERT_EQ(501 * (7.0 / 501), 7.0);
  struct Case {
    double from;
    double to;
    const char* expected;
  };
  const Case cases[] = {
      {0, 1, "black 0-500"},
      {0, 0, "pale 0-500"},  // a fraction of 0 gives an empty span
      {0, 6.0 / 501, "black 0-5 | pale 6-500"},
      {0, 7.0 / 501, "black 0-7 | pale 8-500"},
      {0, 0.5, "black 0-250 | pale 251-500"},    // 250.5 covers column 250
      {0.001, 0.002, "black 0-1 | pale 2-500"},  // 0.501 to 1.002 touches columns 0 and 1
      {0.4, 0.4001, "pale 0-199 | black 200 | pale 201-500"},
      {0.5, 0.25, "pale 0-500"},             // right edge not beyond the left
      {-1, 0.001, "black 0 | pale 1-500"},   // the part before the bar is dropped
      {0.999, 5, "pale 0-499 | black 500"},  // and the part after it
      {2, 3, "pale 0-500"},                  // wholly beyond the bar
      {-3, -2, "pale 0-500"},                // wholly before it
      {-1e300, 1e300, "black 0-500"},        // no overflow in the edges
      {nan, 0.5, "pale 0-500"},              // 0/0 from an uncomputed layout
  };
  for (const Case& c : cases) {
    UsageBar bar;
    bar.FillBar(kBootAreaColour, c.from, c.to);
    EXPECT_EQ(BarRuns(bar.Bitmap()), c.expected) << c.from << " to " << c.to;
  }
}

TEST(UsageBarTest, LaterSpansPaintOverEarlierOnes) {
  UsageBar bar;
  bar.FillBar(kUsedAreaColour, 0, 0.5);
  bar.FillBar(kFileDataColour, 0.1, 0.2);
  EXPECT_EQ(BarRuns(bar.Bitmap()), "blue 0-49 | green 50-100 | blue 101-250 | pale 251-500");
}

}  // namespace
}  // namespace imagegen
