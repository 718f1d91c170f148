/*
 * Checks IsPlainFileName against a table of names, each with the answer expected. Accepted and
 * refused names often differ by one character, such as "CON_.TXT" and "CON .TXT", so the table
 * marks where each rule ends.
 */
#include "model/plain_file_name.h"

#include <gtest/gtest.h>

namespace imagegen {
namespace {

struct PlainNameCase {
  const char* name;
  bool plain;
};

TEST(IsPlainFileName, AcceptsOnlyNamesThatBothSystemsCreateAsWritten) {
  // Some literals are split after an escape because a hexadecimal escape runs on over every hex
  // digit behind it: "\x80001" would be read as one escape too large for a char.
  const PlainNameCase cases[] = {
      {"A_OGG001.OGG", true},
      {"READM004", true},
      {"ABCD\xC3\x80"
       "001.OGG",
       true},  // UTF-8 text
      {".hidden", true},
      {"a b.c d", true},  // blanks inside a name
      {"100%_001.OGG", true},
      {"CONSOLE.TXT", true},  // only the device names themselves are devices
      {"COM10", true},
      {"LPT0.OGG", true},
      {"CON_.TXT", true},
      {"", false},
      {".", false},
      {"..", false},
      {"ABCD\xC3"
       "001.OGG",
       false},                   // half of a UTF-8 character
      {"\xE9t\xE9.ogg", false},  // Latin-1
      {"ABCDEFGH./V", false},
      {"O\\G", false},
      {"a:b", false},
      {"a<b", false},
      {"a>b", false},
      {"a\"b", false},
      {"a|b", false},
      {"a?b", false},
      {"a*b", false},
      {"a\tb", false},
      {"a\x7F", false},
      {"ABC ", false},
      {"ABC.", false},
      {"        .   ", false},
      {"CON", false},
      {"con", false},
      {"PRN.txt", false},
      {"AUX.OGG", false},
      {"NUL", false},
      {"COM1", false},
      {"com9.ogg", false},
      {"LPT1", false},
      {"LPT9.A.B", false},
      {"CON .TXT", false},
      {"COM\xC2\xB9", false},
      {"CONIN$", false},
  };
  for (const PlainNameCase& c : cases) {
    EXPECT_EQ(c.plain, IsPlainFileName(c.name)) << c.name;
  }
  // The length is given because a view made from the bare literal would end at the NUL byte and
  // test "a" alone.
  EXPECT_FALSE(IsPlainFileName(std::string_view("a\0b", 3)));  // a control byte too
}

}  // namespace
}  // namespace imagegen
