// UTF-8 to UTF-16 and back, as every Windows call takes a path: whole names in any script, and
// a broken sequence shown as U+FFFD rather than lost.
#include "os/utf16.h"

#include <gtest/gtest.h>

namespace imagegen::os {
namespace {

TEST(Utf16, NamesInAnyScriptGoThereAndBack) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"song.ogg", u"song.ogg"},
      {"\xC3\x9C", u"\u00DC"},                        // two bytes
      {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},  // three bytes each
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},          // four bytes: a surrogate pair
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.utf16, Utf16FromUtf8(c.utf8)) << c.utf8;
    EXPECT_EQ(c.utf8, Utf8FromUtf16(c.utf16)) << c.utf8;
  }
}

TEST(Utf16, BrokenSequencesBecomeTheReplacementCharacter) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"a\xE5t", u"a\uFFFDt"},                  // a lead byte without its continuation
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // an overlong '/', which must not become one
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate written in UTF-8
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xE6\x97", u"\uFFFD\uFFFD"},                      // cut short at the end
  };
  for (const auto& c : cases) EXPECT_EQ(c.utf16, Utf16FromUtf8(c.utf8)) << c.utf8.size();
  EXPECT_EQ(
      "\xEF\xBF\xBD"
      "x",
      Utf8FromUtf16(u"\xD800x"));  // a lone surrogate
}

}  // namespace
}  // namespace imagegen::os
