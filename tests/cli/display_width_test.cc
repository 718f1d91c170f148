// The columns a terminal gives a name, by which the command line's tables line up.
#include <gtest/gtest.h>

#include "cli/printing.h"

namespace imagegen::cli {
namespace {

TEST(DisplayWidth, CountsWhatATerminalShows) {
  const struct {
    const char* text;
    size_t columns;
  } cases[] = {
      {"", 0},
      {"A_OGG001.OGG", 12},
      {"CAF\xC3\xA9"
       "001.OGG",
       11},                           // é: two bytes, one column
      {"\xE6\x9B\xB2__001.OGG", 11},  // 曲: three bytes, two columns
      {"E\xCC\x81", 1},               // E and a combining acute accent
      {"\xF0\x9F\x8E\xB5", 2},        // a pictograph
      {"AB\xE6"
       "001",
       6},                  // a character cut short: one mark
      {"\xC0\xAF", 2},      // an overlong form: two marks
      {"\xED\xA0\x80", 3},  // a surrogate: a mark for each byte
  };
  for (const auto& c : cases) EXPECT_EQ(c.columns, DisplayWidth(c.text)) << c.text;
  EXPECT_EQ("\xE6\x9B\xB2__001.OGG ", PaddedToWidth("\xE6\x9B\xB2__001.OGG", 12));
  EXPECT_EQ("TOO_LONG_NAME", PaddedToWidth("TOO_LONG_NAME", 12));
}

}  // namespace
}  // namespace imagegen::cli
