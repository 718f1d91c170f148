// imagegen-cli extract on directory entries that are no plain files, or whose 8.3 names are no
// plain file names: only files come out, each under a plain name inside the folder, and "makes
// the same image" is said only when the list's plan agrees with the image.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "cli_runner.h"
#include "os/directory.h"
#include "test_support.h"
#include "tests/fake_firmware.h"

namespace imagegen {
namespace {

using test::Quoted;
using test::RunImagegenCli;

constexpr const char* kDevice = "--memory spi --size 1M --block 8K --boot empty";
const std::string kSameImage = "makes the same image.";

class ExtractClaimsTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return Quoted(dir / name); }
  std::string Bytes(const std::string& name) const { return test::ReadFileText(dir / name); }

  // The image of a.ogg, "b empty.ogg", c.a and README, as entries 1 to 4, without a report or
  // spare copy beside it, which would hold the names as written.
  void WriteImage(const std::string& image) {
    test::WriteFileOfSize(dir / "src/a.ogg", 1000, 1);
    test::WriteFileOfSize(dir / "src/b empty.ogg", 0, 2);
    test::WriteFileOfSize(dir / "src/c.a", 512, 3);
    test::WriteFileOfSize(dir / "src/README", 70000, 4);
    WriteImageOf("src", image);
  }
  void WriteImageOf(const std::string& sources, const std::string& image) {
    const auto run =
        RunImagegenCli("write -o " + Path("w.img") + " " + kDevice + " " + Path(sources));
    ASSERT_EQ(0, run.status) << run.output;
    test::WriteFileText(dir / image, Bytes("w.img"));
  }

  // Puts eleven name bytes and an attribute byte in place of the entry named from.
  void PatchEntry(const std::string& image, const std::string& from, const std::string& name,
                  uint8_t attributes) {
    std::string bytes = Bytes(image);
    const size_t at = bytes.find(from);
    ASSERT_NE(std::string::npos, at) << from;
    bytes.replace(at, 11, name);
    bytes[at + 11] = char(attributes);
    test::WriteFileText(dir / image, bytes);
  }

  // Every name under the scratch folder but those in out, links not followed.
  std::set<std::string> NamesOutsideOut() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
      const std::string path = entry.path().generic_string();
      if (path.find("/out/") == std::string::npos && !path.ends_with("/out")) names.insert(path);
    }
    return names;
  }

  std::set<std::string> NamesInOut() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(test::Utf8Path(dir / "out"))) {
      const std::u8string name = entry.path().filename().u8string();
      names.insert(std::string(name.begin(), name.end()));
    }
    return names;
  }

  test::ScratchFolder dir;
};

struct CraftedEntryCase {
  const char* name;
  std::string entryName;  // eleven bytes in place of entry 3's C_A__003A
  uint8_t attributes;
  const char* fileName;  // what c.a's bytes come out as, or "" when they are not taken out
  const char* notTaken;  // what follows "Not taken out: directory entry 3 (" then, or ""
};

void PrintTo(const CraftedEntryCase& c, std::ostream* out) { *out << c.name; }

class CraftedEntry : public ExtractClaimsTest,
                     public ::testing::WithParamInterface<CraftedEntryCase> {};

TEST_P(CraftedEntry, OnlyFilesComeOutEachUnderAPlainNameInTheFolder) {
  const CraftedEntryCase& c = GetParam();
  ASSERT_EQ(11u, c.entryName.size());
  WriteImage("crafted.img");
  PatchEntry("crafted.img", "C_A__003A", c.entryName, c.attributes);
  const std::set<std::string> before = NamesOutsideOut();

  // Damaged: every crafted entry is one that verify refuses.
  auto run = RunImagegenCli("extract " + Path("crafted.img") + " " + Path("out") + " " + kDevice);
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("nothing was taken out")) << run.output;
  EXPECT_FALSE(test::PathExists(os::JoinPath(dir / "out", "image.list")));

  run = RunImagegenCli("extract " + Path("crafted.img") + " " + Path("out") + " " + kDevice +
                       " --force");
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find(kSameImage)) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("does not make the same image")) << run.output;
  EXPECT_EQ(before, NamesOutsideOut());
  std::set<std::string> expected = {"A_OGG001.OGG", "B_EMP002.OGG", "READM004", "image.list"};
  if (*c.fileName) {
    expected.insert(c.fileName);
    EXPECT_EQ(Bytes("src/c.a"), Bytes(std::string("out/") + c.fileName));
    EXPECT_NE(std::string::npos, Bytes("out/image.list").find(std::string(c.fileName) + "\n"));
  } else {
    EXPECT_NE(std::string::npos,
              run.output.find(std::string("Not taken out: directory entry 3 (") + c.notTaken))
        << run.output;
  }
  EXPECT_EQ(expected, NamesInOut());
}

// Entries made to share clusters would take the same bytes out again and again, up to thousands
// of times the device: each cluster goes out once, with the first entry that holds it.
TEST_F(ExtractClaimsTest, EntriesThatShareClustersComeOutOnce) {
  WriteImage("crafted.img");
  std::string bytes = Bytes("crafted.img");
  const size_t first = bytes.find("A_OGG001OGG"), third = bytes.find("C_A__003A");
  ASSERT_NE(std::string::npos, first);
  ASSERT_NE(std::string::npos, third);
  // Entry 3 takes entry 1's first cluster (bytes 20-21 and 26-27) and size (28-31).
  for (size_t field : {20, 21, 26, 27, 28, 29, 30, 31}) bytes[third + field] = bytes[first + field];
  test::WriteFileText(dir / "crafted.img", bytes);

  const auto run = RunImagegenCli("extract " + Path("crafted.img") + " " + Path("out") + " " +
                                  kDevice + " --force");
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Not taken out: directory entry 3 (C_A__003.A, at byte "))
      << run.output;
  EXPECT_NE(std::string::npos, run.output.find(" are also those of directory entry 1"))
      << run.output;
  const std::set<std::string> expected = {"A_OGG001.OGG", "B_EMP002.OGG", "READM004", "image.list"};
  EXPECT_EQ(expected, NamesInOut());
}

INSTANTIATE_TEST_SUITE_P(
    NamesAndAttributes, CraftedEntry,
    ::testing::Values(
        CraftedEntryCase{"SlashInExtension", std::string("ABCDEFGH/V\0", 11), 0, "ABCDEFGH.%2FV",
                         ""},
        CraftedEntryCase{"ParentInExtension", "ABCDEFGH/..", 0, "ABCDEFGH.%2F%2E%2E", ""},
        CraftedEntryCase{"Folder", "ABCDEFGHOGG", 0x10, "",
                         "ABCDEFGH.OGG, at byte 25152): its attributes 0x10 make it a folder, "
                         "not a file"},
        CraftedEntryCase{"VolumeLabel", "ABCDEFGHOGG", 0x08, "",
                         "ABCDEFGH.OGG, at byte 25152): its attributes 0x08 make it a volume "
                         "label or part of a long name, not a file"},
        CraftedEntryCase{"PartOfALongName", "ABCDEFGHOGG", 0x0F, "",
                         "ABCDEFGH.OGG, at byte 25152): its attributes 0x0F"},
        CraftedEntryCase{"Deleted",
                         "\xE5"
                         "BCDEFGHOGG",
                         0, "", "\\xE5BCDEFGH.OGG, at byte 25152): marked deleted (0xE5)"},
        CraftedEntryCase{"RepeatedName", "A_OGG001OGG", 0, "",
                         "A_OGG001.OGG, at byte 25152): repeats the name of entry 1"},
        CraftedEntryCase{"ReadOnlyFileIsAFile", "ABCDEFGHOGG", 0x01, "ABCDEFGH.OGG", ""},
        CraftedEntryCase{"BlanksOnly", "           ", 0, "%20%20%20%20%20%20%20%20%2E%20%20%20",
                         ""},
        CraftedEntryCase{"DotDot", std::string("..      \0\0\0", 11), 0, "%2E%2E%20%20%20%20%20%20",
                         ""},
        CraftedEntryCase{"Dot", std::string(".       \0\0\0", 11), 0, "%2E%20%20%20%20%20%20%20",
                         ""},
        CraftedEntryCase{"Backslash", std::string("O\\G     \0\0\0", 11), 0, "O%5CG%20%20%20%20%20",
                         ""},
        CraftedEntryCase{"WindowsRefuses", "A:B<C>D|?*\"", 0, "A%3AB%3CC%3ED%7C.%3F%2A%22", ""},
        CraftedEntryCase{"ControlBytes",
                         std::string("AB\0\x1B"
                                     "EFGHO\x7FG",
                                     11),
                         0, "AB%00%1BEFGH.O%7FG", ""},
        CraftedEntryCase{"Con", std::string("CON     \0\0\0", 11), 0, "CON%20%20%20%20%20", ""},
        CraftedEntryCase{"ConWithExtension", "CON     TXT", 0, "CON     _.TXT", ""},
        CraftedEntryCase{"Prn", "PRN     OGG", 0, "PRN     _.OGG", ""},
        CraftedEntryCase{"Aux", "AUX     OGG", 0, "AUX     _.OGG", ""},
        CraftedEntryCase{"Nul", "NUL     OGG", 0, "NUL     _.OGG", ""},
        CraftedEntryCase{"Com1", "COM1    OGG", 0, "COM1    _.OGG", ""},
        CraftedEntryCase{"Lpt9", "LPT9    A  ", 0, "LPT9    _.A%20%20", ""},
        CraftedEntryCase{"Lpt9NameWithDot", std::string("LPT9.OGG\0\0\0", 11), 0, "LPT9_.OGG", ""},
        CraftedEntryCase{"LowerCase", "abcdefghogg", 0, "abcdefgh.ogg", ""},
        CraftedEntryCase{"LowerCaseTwinOfEntry1", "a_ogg001ogg", 0, "a_ogg001~2.ogg", ""},
        CraftedEntryCase{"NotQuiteTheListFile", "IMAGE   LIS", 0, "IMAGE   .LIS", ""},
        CraftedEntryCase{"TwinOfTheBootCodeFile", std::string("BOOT.IMG\0\0\0", 11), 0,
                         "BOOT~2.IMG", ""}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A link in the folder named as the part of an entry's name before a "/" leads nowhere: the
// whole name is one file's name in the folder.
TEST_F(ExtractClaimsTest, ALinkInTheFolderIsNeverAPathOutOfIt) {
  WriteImage("crafted.img");
  PatchEntry("crafted.img", "C_A__003A", std::string("ABCDEFGH/V\0", 11), 0);
  std::filesystem::create_directories(dir / "out");
  std::filesystem::create_directories(dir / "elsewhere");
  std::filesystem::create_directory_symlink(dir / "elsewhere", dir / "out/ABCDEFGH.");
  const auto run = RunImagegenCli("extract " + Path("crafted.img") + " " + Path("out") + " " +
                                  kDevice + " --force");
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
  EXPECT_EQ(Bytes("src/c.a"), Bytes("out/ABCDEFGH.%2FV"));
}
#endif

// Songs whose 8.3 names end inside a UTF-8 character: the image is sound, and its files come
// out under names from which the writer makes the same 8.3 names.
TEST_F(ExtractClaimsTest, NamesCutInsideACharacterComeOutAndMakeTheSameImage) {
  test::WriteFileOfSize(dir / "songs/abcd\xC3\xA9.ogg", 1000, 1);
  test::WriteFileOfSize(dir / "songs/\xC3\xA9\xC3\xA9\xC3\xA9.ogg", 600, 2);
  WriteImageOf("songs", "one.img");
  ASSERT_EQ(0, RunImagegenCli("verify " + Path("one.img") + " " + kDevice).status);
  for (const char* force : {"", " --force"}) {
    SCOPED_TRACE(force);
    std::filesystem::remove_all(dir / "out");
    auto run =
        RunImagegenCli("extract " + Path("one.img") + " " + Path("out") + " " + kDevice + force);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("ABCD\xC3\x80"
                                                 "001.OGG  (8.3 name ABCD\\xC3001.OGG)\n"))
        << run.output;
    EXPECT_NE(std::string::npos,
              run.output.find("Extracted 2 files from " + dir / "one.img" + " into " + dir / "out" +
                              "; write --list " + os::JoinPath(dir / "out", "image.list") +
                              " makes the same image.\n"))
        << run.output;
    EXPECT_EQ(Bytes("songs/abcd\xC3\xA9.ogg"), Bytes("out/ABCD\xC3\x80"
                                                     "001.OGG"));
    EXPECT_EQ(Bytes("songs/\xC3\xA9\xC3\xA9\xC3\xA9.ogg"), Bytes("out/\xC3\xA9\xC3\xA9\xC3\x80"
                                                                 "002.OGG"));
    run = RunImagegenCli("write -o " + Path("two.img") + " --list " + Path("out/image.list"));
    ASSERT_EQ(0, run.status) << run.output;
    EXPECT_TRUE(Bytes("one.img") == Bytes("two.img"));
  }
}

// A sound image with an 8.3 name that the writer gives no file at that place: its files come
// out, and extract names the difference instead of claiming the same image.
TEST_F(ExtractClaimsTest, ANameTheWriterWouldNotGiveThereIsNamedAsADifference) {
  WriteImage("crafted.img");
  PatchEntry("crafted.img", "A_OGG001OGG", "A_OGG007OGG", 0);
  ASSERT_EQ(0, RunImagegenCli("verify " + Path("crafted.img") + " " + kDevice).status);
  const auto run =
      RunImagegenCli("extract " + Path("crafted.img") + " " + Path("out") + " " + kDevice);
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Not the same: directory entry 1 (A_OGG007.OGG), taken out as "
                            "A_OGG007.OGG, gets the 8.3 name A_OGG001.OGG from write --list\n"))
      << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("; write --list " + os::JoinPath(dir / "out", "image.list") +
                            " does not make the same image.\n"))
      << run.output;
  EXPECT_EQ(std::string::npos, run.output.find(kSameImage)) << run.output;
  EXPECT_EQ(Bytes("src/a.ogg"), Bytes("out/A_OGG007.OGG"));
}

// The list names the folder of the player firmware that the boot area was found to hold, given
// with --firmware: write --list then makes the same image without being told, and not one with
// the firmware of the folder chosen in the window.
TEST_F(ExtractClaimsTest, TheListNamesTheFolderOfTheFirmwareThatMatched) {
  std::vector<uint8_t> firmware = test::FakeFirmwareBytes(BootChoice::bootRP_SPI);
  firmware[500] ^= 0xFF;  // another than the one in the folder chosen in the window
  test::WriteFileBytes(dir / "fw/rp_spi.img", firmware);
  test::WriteFileOfSize(dir / "src/a.ogg", 1000, 1);
  const std::string device =
      "--memory spi --size 1M --block 8K --boot rp_spi --firmware " + Path("fw");
  auto run = RunImagegenCli("write -o " + Path("w.img") + " " + device + " " + Path("src"));
  ASSERT_EQ(0, run.status) << run.output;
  run = RunImagegenCli("extract " + device + " " + Path("w.img") + " " + Path("out"));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(kSameImage)) << run.output;
  EXPECT_NE(std::string::npos, Bytes("out/image.list").find("\nfirmware = "))
      << Bytes("out/image.list");

  run = RunImagegenCli("write --list " + Path("out/image.list") + " -o " + Path("again.img"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_TRUE(Bytes("w.img") == Bytes("again.img"));
}

#ifndef _WIN32
// A song whose name is no UTF-8 text (Latin-1), which only Linux can name: its file comes out
// under a name with %XX, from which the writer makes another 8.3 name, and extract says so.
TEST_F(ExtractClaimsTest, ANameThatIsNoUtf8TextComesOutAndIsNamedAsADifference) {
  test::WriteFileOfSize(dir / "songs/caf\xE9.ogg", 1000, 1);
  WriteImageOf("songs", "one.img");
  const auto run = RunImagegenCli("extract " + Path("one.img") + " " + Path("out") + " " + kDevice);
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Not the same: directory entry 1 (CAF\\xE9_001.OGG), taken out as "
                            "CAF%E9_001.OGG, gets the 8.3 name CAF%E001.OGG from write --list\n"))
      << run.output;
  EXPECT_EQ(Bytes("songs/caf\xE9.ogg"), Bytes("out/CAF%E9_001.OGG"));
}
#endif

}  // namespace
}  // namespace imagegen
