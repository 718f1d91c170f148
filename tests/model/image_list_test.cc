/*
 * Adds files of chosen sizes to an image list and checks its short names, refusals and sector
 * counters. Most tests share a fixture whose list and layout have to stay in step: RecalcLayout
 * derives the counters from settings and list, then an accepted file appends an entry and moves
 * the used end, while a refused one changes neither. The last tests use a list filled to its limit
 * once for the whole suite, so they must leave it as they found it.
 */
#include "model/image_list.h"

#include <gtest/gtest.h>

#include <set>

#include "model/errors.h"
#include "os/directory.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::RecordingProgress;
using test::ScratchFolder;
using test::WriteFileOfSize;

// Files take whole sectors, rounded up: 1000 bytes count as 2 sectors, and so do 513.
constexpr int64_t kSector = 512;

// The worked example's device: the volume's fixed part ends at sector 50, which leaves 1,998
// sectors for files.
class ImageListTest : public testing::Test {
 protected:
  void SetUp() override {
    settings = test::SmallSpiDevice();
    Recalc();
  }
  // Has to follow every change to settings, because the layout keeps its old counters until it is
  // computed again.
  void Recalc() { RecalcLayout(settings, list, layout); }
  std::string File(const std::string& name, int64_t bytes) {
    return WriteFileOfSize(dir / name, bytes);
  }
  AddResult Add(const std::string& path) { return AddFileToImage(path, list, layout); }

  ScratchFolder dir;
  DeviceSettings settings;
  DeviceLayout layout;
  ImageList list;
  RecordingProgress hooks;
};

TEST_F(ImageListTest, AcceptedFileGetsItsLineAndMovesTheUsedEnd) {
  ASSERT_EQ(1998, layout.freeSectors);
  const std::string path = File("track01.ogg", 1000);
  EXPECT_TRUE(Add(path));

  ASSERT_EQ(1, list.count());
  EXPECT_EQ(path + " --> will be TRACK001.OGG", list.Line(0));
  EXPECT_EQ(path, list.entry(0).path);
  EXPECT_EQ(2, list.entry(0).sectors);
  EXPECT_EQ(52, layout.nextFreeSector);
  EXPECT_EQ(1996, layout.freeSectors);
  // The file size is kept in bytes, not rounded up to the 2 sectors that the file takes.
  EXPECT_EQ(1000, layout.currentFileSize);
}

TEST_F(ImageListTest, LineOfANameWithoutExtensionEndsWithTheDot) {
  // These two files take positions 1 and 2, so README gets 003 after its first five letters.
  File("x", 1);
  File("y", 1);
  const std::string path = File("README", 10);
  Add(dir / "x");
  Add(dir / "y");
  Add(path);
  EXPECT_EQ(path + " --> will be READM003.", list.Line(2));
  // An empty extension is stored as three NUL characters. The explicit length of 12 keeps them in
  // the expected string, which would otherwise end after the dot.
  EXPECT_EQ(std::string("READM003.\0\0\0", 12), ShortNameText(list.entry(2).shortName));
}

TEST_F(ImageListTest, FileOfExactlyTheFreeSectorsFitsThenNothingMore) {
  // The used end starts at 50, and 50 + 1998 = 2048 is the whole device, so even a file of 1 byte
  // finds no sector afterwards.
  EXPECT_TRUE(Add(File("big.ogg", 1998 * kSector)));
  EXPECT_EQ(0, layout.freeSectors);
  EXPECT_EQ(2048, layout.nextFreeSector);

  EXPECT_EQ("Not enough space on device", Add(File("one.ogg", 1)).refusal);
  EXPECT_EQ(1, list.count());
  EXPECT_EQ(0, layout.freeSectors);
  EXPECT_EQ(2048, layout.nextFreeSector);
}

TEST_F(ImageListTest, FileOneSectorTooLargeIsRefusedAndChangesNothing) {
  // The one extra byte needs a sector of its own, so the file asks for 1999 of the 1998 free
  // sectors.
  EXPECT_EQ("Not enough space on device", Add(File("big.ogg", 1998 * kSector + 1)).refusal);
  EXPECT_EQ(0, list.count());
  EXPECT_EQ(1998, layout.freeSectors);
  EXPECT_EQ(50, layout.nextFreeSector);
}

// The sixteenth entry needs a second root directory sector, which the check counts.
TEST_F(ImageListTest, CountsTheRootDirectoryGrowthOfTheNewEntry) {
  const std::string empty = File("empty.ogg", 0);
  // Empty files take no data sectors, only directory entries. At 32 bytes an entry, 16 fit in a
  // sector, and one place is not available to files, so 15 of them leave the root directory at one
  // sector.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(Add(empty));
  EXPECT_EQ(50, layout.nextFreeSector);

  // The data alone would fit the 1998 free sectors, but the new root directory sector brings the
  // need to 1999.
  EXPECT_FALSE(Add(File("full.ogg", 1998 * kSector)));
  EXPECT_EQ(15, list.count());

  // One sector for the directory and 1997 for the data use the free space exactly: 50 + 1 + 1997 =
  // 2048.
  EXPECT_TRUE(Add(File("fits.ogg", 1997 * kSector)));
  EXPECT_EQ(2, layout.rootSectors);
  EXPECT_EQ(2048, layout.nextFreeSector);
  EXPECT_EQ(0, layout.freeSectors);

  // A recomputation for the same list agrees with the counters kept while adding.
  const DeviceLayout kept = layout;
  Recalc();
  EXPECT_EQ(kept.nextFreeSector, layout.nextFreeSector);
  EXPECT_EQ(kept.freeSectors, layout.freeSectors);
  EXPECT_EQ(kept.rootSectors, layout.rootSectors);
}

TEST_F(ImageListTest, RecomputationForAnotherDeviceStillCountsTheListedFiles) {
  Add(File("a.ogg", 1000));  // 2 sectors
  Add(File("b.ogg", 513));   // 2 sectors
  settings.sizeIndex = 12;   // 2 MBytes: FAT of 32 sectors
  Recalc();
  // The final 4 is the two listed files at 2 sectors each. The sum is 70, which the next check
  // takes from the 4096 sectors of 2 MBytes.
  EXPECT_EQ(32 + 1 + 32 + 1 + 4, layout.nextFreeSector);
  EXPECT_EQ(4096 - 70, layout.freeSectors);
}

TEST_F(ImageListTest, SameFileTwiceGivesTwoEntriesCountedTwice) {
  const std::string path = File("track.ogg", 1000);
  EXPECT_TRUE(Add(path));
  EXPECT_TRUE(Add(path));
  ASSERT_EQ(2, list.count());
  EXPECT_EQ("TRACK001.OGG", ShortNameText(list.entry(0).shortName));
  EXPECT_EQ("TRACK002.OGG", ShortNameText(list.entry(1).shortName));
  EXPECT_EQ(54, layout.nextFreeSector);
  EXPECT_EQ(4, list.listedSectors());
}

TEST_F(ImageListTest, DeviceSmallerThanItsVolumeRefusesEvenAnEmptyFile) {
  settings.sizeIndex = 0;
  settings.blockIndex = 0;
  Recalc();
  // Size index 0 is 512 B, a single sector, which is less than the volume's fixed part. The free
  // count goes below zero instead of stopping there, and that is what turns away a file that needs
  // no sectors at all.
  ASSERT_EQ(-34, layout.freeSectors);
  EXPECT_EQ("Not enough space on device", Add(File("empty.ogg", 0)).refusal);
  EXPECT_EQ(0, list.count());
}

TEST_F(ImageListTest, PathThatNamesNoFileIsRefusedAsNotFound) {
  // The second path does exist but is a folder, and it must give the same error as a missing file.
  for (const std::string& path : {dir / "gone.ogg", dir.path()}) {
    SCOPED_TRACE(path);
    try {
      Add(path);
      ADD_FAILURE() << "accepted";
    } catch (const FileError& e) {
      EXPECT_EQ("File not found", e.message());
      EXPECT_EQ(path, e.path());
    }
  }
  EXPECT_EQ(0, list.count());
  EXPECT_EQ(50, layout.nextFreeSector);
}

TEST_F(ImageListTest, AddOneWithNoFileChosenAddsNothing) {
  // An empty path means that no file was chosen. It must return quietly, not throw as a path that
  // names no file does.
  AddOneFile("", list, layout);
  EXPECT_EQ(0, list.count());
  EXPECT_EQ(50, layout.nextFreeSector);

  EXPECT_TRUE(AddOneFile(File("a.ogg", 1), list, layout));
  EXPECT_EQ(1, list.count());
}

TEST_F(ImageListTest, AddAllTakesTheNamesInOrderAndCountsInTheTitle) {
  for (const char* name : {"b.ogg", "a.ogg", "c.ogg"}) File(name, 700);
  EXPECT_TRUE(AddAllFiles(dir.path(), {"b.ogg", "a.ogg", "c.ogg"}, list, layout, hooks));
  ASSERT_EQ(3, list.count());
  EXPECT_EQ(os::JoinPath(dir.path(), "b.ogg"), list.entry(0).path);
  // The first five characters come from the whole file name with the dot turned into an
  // underscore, and 002 is the position in the list.
  EXPECT_EQ("A_OGG002.OGG", ShortNameText(list.entry(1).shortName));
  EXPECT_EQ((std::vector<std::string>{"0 - Image Generator", "1 - Image Generator",
                                      "2 - Image Generator"}),
            hooks.titles);
  EXPECT_EQ(3, hooks.filesAdded);
}

TEST_F(ImageListTest, AddAllStopsAtTheFirstFileThatDoesNotFit) {
  // Three of these files take 1800 of the 1998 sectors. The 198 left are too few for the fourth.
  for (const char* name : {"1.ogg", "2.ogg", "3.ogg", "4.ogg"}) File(name, 600 * kSector);
  File("5.ogg", 1);  // would fit, but is never tried
  const AddResult added =
      AddAllFiles(dir.path(), {"1.ogg", "2.ogg", "3.ogg", "4.ogg", "5.ogg"}, list, layout, hooks);
  // The refusal as it is, then which file it was and how many were added before it.
  EXPECT_EQ("Not enough space on device", added.refusal);
  EXPECT_EQ(
      "Not enough space on device\r4.ogg was not added, nor the file after it; 3 files "
      "before it were added.",
      added.Shown());
  EXPECT_EQ(3, list.count());
  // The refused fourth file sets no title: there is one for each accepted file, giving the count
  // before it.
  EXPECT_EQ((std::vector<std::string>{"0 - Image Generator", "1 - Image Generator",
                                      "2 - Image Generator"}),
            hooks.titles);
  EXPECT_EQ(50 + 1800, layout.nextFreeSector);
}

TEST_F(ImageListTest, AddAllSaysWhichFileWasRefused) {
  // At 2000 sectors this file is too large even for the empty device, so it is refused wherever it
  // stands in the names.
  File("big.ogg", 2000 * kSector);
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg"}) File(name, 1);
  const struct {
    std::vector<std::string> names;
    const char* which;
  } cases[] = {
      {{"big.ogg"}, ""},  // the file alone: the refusal says all
      {{"big.ogg", "a.ogg", "b.ogg"},
       "big.ogg was not added, nor the 2 files after it; no file was added."},
      {{"a.ogg", "big.ogg"}, "big.ogg was not added; 1 file before it was added."},
  };
  for (const auto& c : cases) {
    // Without clearing, files accepted in one case would still be in the list for the next one.
    ClearImage(settings, list, layout);
    EXPECT_EQ(c.which, AddAllFiles(dir.path(), c.names, list, layout, hooks).which);
  }
  // A single file needs no such line.
  EXPECT_EQ("", Add(dir / "big.ogg").which);
}

TEST_F(ImageListTest, AddAllOfAnEmptyDirectoryAddsNothing) {
  EXPECT_TRUE(AddAllFiles(dir.path(), {}, list, layout, hooks));
  EXPECT_EQ(0, list.count());
  // Titles are set file by file, so an empty directory leaves the window's title alone.
  EXPECT_TRUE(hooks.titles.empty());
}

TEST_F(ImageListTest, ClearEmptiesTheListAndRestartsThePositions) {
  Add(File("a.ogg", 5000));
  Add(File("b.ogg", 5000));
  ClearImage(settings, list, layout);
  EXPECT_EQ(0, list.count());
  EXPECT_EQ(0, list.listedSectors());
  EXPECT_EQ(50, layout.nextFreeSector);
  EXPECT_EQ(1998, layout.freeSectors);
  // Clearing empties the list but leaves the files on disk. This file was at position 2 before and
  // now gets 001.
  Add(dir / "b.ogg");
  EXPECT_EQ("B_OGG001.OGG", ShortNameText(list.entry(0).shortName));
}

// Positions past 999 repeat the three digits; the list must still give every entry its own
// name, even for a file name that itself looks like the tilde form.
class LongImageListTest : public testing::Test {
 protected:
  // Built once for the suite: ten thousand entries take a moment to add.
  static void SetUpTestSuite() {
    // Held by pointer so that the scratch folder lives only from the suite's set-up to its
    // tear-down.
    state = new State;
    RecalcLayout(state->settings, state->list, state->layout);
    // An empty file leaves the data area unused, so only the root directory grows. Its first five
    // characters end in a tilde, so that position 999 gives SONG~999, which looks like the names
    // made for later positions.
    state->path = WriteFileOfSize(state->dir / "song~.ogg", 0);
    for (int i = 0; i < kMaxImageFiles; ++i)
      ASSERT_TRUE(AddFileToImage(state->path, state->list, state->layout));
  }
  static void TearDownTestSuite() { delete state; }

  struct State {
    ScratchFolder dir;
    DeviceSettings settings;  // 512 MBytes: room for the root directory of 10,000 entries
    DeviceLayout layout;
    ImageList list;
    std::string path;
  };
  static State* state;
  // These references are bound when a test's fixture object is made, which is after SetUpTestSuite
  // has set state.
  const ImageList& list = state->list;
  const std::string& path = state->path;
};
LongImageListTest::State* LongImageListTest::state = nullptr;

TEST_F(LongImageListTest, NamesStayDistinctBeyondPosition999) {
  std::set<std::string> names;
  for (int i = 0; i < list.count(); ++i) {
    const ShortName& name = list.entry(i).shortName;
    names.insert(ShortNameText(name));
    // The first eight characters are the name proper, and the extension follows them.
    for (int k = 0; k < 8; ++k) {
      const char c = name[k];
      ASSERT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '~')
          << "entry " << i + 1 << " has character " << int(c) << " in its name";
    }
  }
  // The set drops repeated names, so reaching the full count proves that no two entries share one.
  EXPECT_EQ(size_t(kMaxImageFiles), names.size());
  // Index 998 is position 999, the last whose number fits three digits. The next would repeat as
  // 000, so it must be named differently.
  EXPECT_EQ("SONG~999.OGG", ShortNameText(list.entry(998).shortName));
  EXPECT_NE("SONG~000.OGG", ShortNameText(list.entry(999).shortName));
  // The line shows the name actually used.
  EXPECT_EQ(path + " --> will be " + ShortNameShown(list.entry(4321).shortName), list.Line(4321));
}

TEST_F(LongImageListTest, RefusesThe10001stFile) {
  RecordingProgress hooks;
  EXPECT_EQ("The image holds at most 10000 files",
            AddFileToImage(path, state->list, state->layout).refusal);
  EXPECT_EQ(kMaxImageFiles, list.count());
  // The 10000 files and the one place not open to them make 10001 entries, which at 16 a sector
  // need 626 sectors.
  EXPECT_EQ(626, state->layout.rootSectors);
}

}  // namespace
}  // namespace imagegen
