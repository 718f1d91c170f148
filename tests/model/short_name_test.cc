#include "model/short_name.h"

#include <gtest/gtest.h>

namespace imagegen {
namespace {

struct ShortNameCase {
  const char* path;
  int position;
  const char* expected;  // twelve characters, NUL bytes included
};

TEST(MakeShortName, BuildsEightThreeNamesFromPathAndPosition) {
  const ShortNameCase cases[] = {
      {"C:\\Music\\ab.ogg", 1, "AB_OG001.OGG"},  // short name continues with the extension
      {"my song.ogg", 12, "MY_SO012.OGG"},
      {"a.b.c.ogg", 42, "A_B_C042.OGG"},
      {"track.flac", 7, "TRACK007.FLA"},
      {"README", 3, "READM003.\0\0\0"},
      {"x.a", 5, "X_A__005.A\0\0"},
      {"abc.", 2, "ABC__002.\0\0\0"},
      {".hidden", 1, "_HIDD001.HID"},
      {"C:\\d.x\\file", 9, "FILE_009.\0\0\0"},
      {"/home/me/d.x/file", 9, "FILE_009.\0\0\0"},
      {"/home/me/music/track01.ogg", 1, "TRACK001.OGG"},
      {"D:intro.ogg", 2, "INTRO002.OGG"},
      {"a.b c", 4, "A_B_C004.B C"},  // blanks change in the name only
      {"song.ogg", 1000, "SONG_000.OGG"},
      {"song.ogg", 1234, "SONG_234.OGG"},
      // Bytes that no file name on the volume's home system holds become "_".
      {"a\tb\nc\x1b.o\x7fg", 1, "A_B_C001.O_G"},
      {"q\"*<>?|.x|y", 2, "Q____002.X_Y"},
      {"\r\n", 3, "_____003.\0\0\0"},
      {"\xe4nderung.\xe9gg", 6, "\xe4NDER006.\xe9GG"},  // bytes above 127 stay as they are
  };
  for (const ShortNameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " at " << c.position);
    const ShortName name = MakeShortName(c.path, c.position);
    EXPECT_EQ(std::string(c.expected, 12), ShortNameText(name));
  }
}

TEST(ShortNameShown, EndsAtTheFirstNulByte) {
  EXPECT_EQ("READM003.", ShortNameShown(MakeShortName("README", 3)));
  EXPECT_EQ("X_A__005.A", ShortNameShown(MakeShortName("x.a", 5)));
  EXPECT_EQ("TRACK007.FLA", ShortNameShown(MakeShortName("track.flac", 7)));
}

}  // namespace
}  // namespace imagegen
