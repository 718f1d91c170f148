#include "check/extract_names.h"

#include <gtest/gtest.h>

#include "model/plain_file_name.h"
#include "model/short_name.h"

namespace imagegen {
namespace {

struct ExtractedNameCase {
  std::string shortName;  // as the image check shows it: eight name bytes, ".", the extension
  const char* fileName;
};

TEST(ExtractedFileName, IsTheShortNameOrAPlainNameMadeFromIt) {
  const ExtractedNameCase cases[] = {
      {"A_OGG001.OGG", "A_OGG001.OGG"},
      {"READM004.", "READM004"},
      {"X_A__005.A", "X_A__005.A"},
      {"A_B_C004.B C", "A_B_C004.B C"},
      // Cut by the writer inside a character: completed, so that the writer cuts it the same.
      {"ABCD\xC3"
       "001.OGG",
       "ABCD\xC3\x80"
       "001.OGG"},
      {"\xC3\xA9\xC3\xA9\xC3"
       "002.OGG",
       "\xC3\xA9\xC3\xA9\xC3\x80"
       "002.OGG"},
      {"ABC\xE2\x82"
       "003.OGG",
       "ABC\xE2\x82\x80"
       "003.OGG"},
      {"ABC\xE0~0A1.OGG", "ABC\xE0\xA0\x80~0A1.OGG"},
      {"SONG_001.OG\xC3", "SONG_001.OG\xC3\x80"},
      {"SONG_001.\xF0\x9F", "SONG_001.\xF0\x9F\x80\x80"},
      // Bytes that are no UTF-8 text where the writer does not cut: written %XX.
      {"CAF\xE9_001.OGG", "CAF%E9_001.OGG"},
      {"\xA9"
       "BCDE001.OGG",
       "%A9BCDE001.OGG"},
      {"ABCDE00\xC3.OGG", "ABCDE00%C3.OGG"},
      // Separators and what Windows refuses.
      {"ABCDEFGH./V", "ABCDEFGH.%2FV"},
      {"ABCDEFGH./..", "ABCDEFGH.%2F%2E%2E"},
      {"O\\G     .", "O%5CG%20%20%20%20%20"},
      {"A:B<C>D|.?*\"", "A%3AB%3CC%3ED%7C.%3F%2A%22"},
      {std::string("A\x01"
                   "BCDEFG.\x7F",
                   10),
       "A%01BCDEFG.%7F"},
      // Blanks and dots at the end, names of blanks or dots alone.
      {"SONG_001.AB ", "SONG_001.AB%20"},
      {"        .   ", "%20%20%20%20%20%20%20%20%2E%20%20%20"},
      {"..      .", "%2E%2E%20%20%20%20%20%20"},
      {".       .", "%2E%20%20%20%20%20%20%20"},
      // Device names, with or without an extension.
      {"CON     .", "CON%20%20%20%20%20"},
      {"CON     .TXT", "CON     _.TXT"},
      {"NUL_____.", "NUL_____"},
      {"LPT9.OGG.", "LPT9_.OGG"},
      {"COM1    .OGG", "COM1    _.OGG"},
  };
  for (const ExtractedNameCase& c : cases) {
    const std::string name = ExtractedFileName(c.shortName);
    EXPECT_EQ(c.fileName, name) << c.shortName;
    EXPECT_TRUE(IsPlainFileName(name)) << name;
  }
}

TEST(ExtractedFileName, GivesTheWriterItsOwnNameBackWhereItCutACharacter) {
  const std::pair<const char*, int> sources[] = {{"abcd\xC3\xA9.ogg", 1},
                                                 {"\xC3\xA9\xC3\xA9\xC3\xA9.ogg", 2},
                                                 {"abc\xE2\x82\xAC.ogg", 3},
                                                 {"song.og\xC3\xA9", 4},
                                                 {"x.\xF0\x9F\x8E\xB5", 5}};
  for (const auto& [source, position] : sources) {
    const std::string shortName = ShortNameShown(MakeShortName(source, position));
    EXPECT_EQ(shortName, ShortNameShown(MakeShortName(ExtractedFileName(shortName), position)))
        << source;
  }
  const std::string tilde = ShortNameShown(MakeTildeShortName("abc\xC3\xA9.ogg", 370));
  EXPECT_EQ(tilde, ShortNameShown(MakeTildeShortName(ExtractedFileName(tilde), 370)));
}

TEST(ExtractedNames, GivesEachNameOnceWhateverItsLetterCase) {
  ExtractedNames names;
  EXPECT_EQ("image.list", names.Take("image.list"));
  EXPECT_EQ("IMAGE~2.LIST", names.Take("IMAGE.LIST"));
  EXPECT_EQ("ABCDEFGH.OGG", names.Take("ABCDEFGH.OGG"));
  EXPECT_EQ("abcdefgh~2.ogg", names.Take("abcdefgh.ogg"));
  EXPECT_EQ("AbcdefgH~3.OGG", names.Take("AbcdefgH.OGG"));
  EXPECT_EQ("READM004", names.Take("READM004"));
  EXPECT_EQ("readm004~2", names.Take("readm004"));
}

}  // namespace
}  // namespace imagegen
