#include "model/megabytes_text.h"

#include <gtest/gtest.h>

namespace imagegen {
namespace {

// One rounding rule for the window's free space and file size and the command line's figures:
// half away from zero, worked in integers.
TEST(MegabytesText, RoundsHalfAwayFromZeroAtAnyNumberOfDecimals) {
  const struct {
    int64_t sectors;
    int decimals;
    const char* separator;
    const char* expected;
  } cases[] = {
      {256, 2, ".", "0.13"},  // exactly 0.125 MB: a half in the third decimal
      {-256, 2, ".", "-0.13"},
      {255, 2, ".", "0.12"},
      {2048 * 10 + 20, 2, ".", "10.01"},  // 10.0098
      {2048 * 10 + 10, 2, ".", "10.00"},  // 10.0049
      {1039870, 2, ",", "507,75"},
      {0, 2, ".", "0.00"},
      {-1, 2, ".", "-0.00"},  // an overfull device never reads as empty
      {INT32_MAX, 2, ".", "1048576.00"},
      {INT32_MIN, 2, ".", "-1048576.00"},
      {2048, 1, ".", "1.0"},
      {3072, 1, ",", "1,5"},
      {102, 1, ".", "0.0"},  // 0.0498
      {103, 1, ".", "0.1"},  // 0.0503
      {1024, 0, ".", "1"},   // half a MB
      {5, 3, ".", "0.002"},  // 0.00244
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.expected, MegabytesText(c.sectors, c.decimals, c.separator))
        << c.sectors << " sectors, " << c.decimals << " decimals";
  }
}

}  // namespace
}  // namespace imagegen
