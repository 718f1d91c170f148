/*
 * Feeds ConvertIntegerText texts it must convert and texts it must refuse with a ConversionError
 * that carries the refused text. Both tests walk a table, and SCOPED_TRACE adds the quoted text to
 * a failure, so that blanks and an empty text stay visible there.
 */
#include "model/integer_text.h"

#include <gtest/gtest.h>

namespace imagegen {
namespace {

struct GoodText {
  const char* text;
  int32_t value;
};

TEST(ConvertIntegerText, AcceptsDecimalHexadecimalSignAndLeadingBlanks) {
  // The sign stands before the hexadecimal prefix and counts towards the range: "-$80000000" is
  // INT32_MIN, while "$80000000" would be 2147483648, one past INT32_MAX, and is refused in the
  // next test.
  const GoodText cases[] = {
      {"40", 40},
      {" 40", 40},
      {"   7", 7},
      {"0", 0},
      {"-1", -1},
      {"+12", 12},
      {"$20", 32},
      {"0x20", 32},
      {"$ff", 255},
      {"0xFFFF", 65535},
      {"70000", 70000},
      {"007", 7},
      {"2147483647", INT32_MAX},
      {"$7FFFFFFF", INT32_MAX},
      {"-$80000000", INT32_MIN},
      {"-2147483648", INT32_MIN},
  };
  for (const GoodText& c : cases) {
    SCOPED_TRACE(std::string("text '") + c.text + "'");
    EXPECT_EQ(c.value, ConvertIntegerText(c.text));
  }
}

TEST(ConvertIntegerText, RefusesAnythingElseNamingTheText) {
  const char* const cases[] = {
      "",    "   ", "40 ",        "4 0",         "abc",         "12a",       "1.5",
      "-",   "+",   "$",          "0x",          "$g",          "0x1G",      "--1",
      "1e3", "x20", "2147483648", "-2147483649", "99999999999", "$80000000", "0x100000000",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(std::string("text '") + text + "'");
    try {
      ConvertIntegerText(text);
      ADD_FAILURE() << "accepted";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string("'") + text + "' is not a valid integer value", e.what());
      EXPECT_EQ(text, e.text());
    }
  }
}

}  // namespace
}  // namespace imagegen
