/*
 * Builds small images from generated source files and checks the bytes, plans, progress reports
 * and refusals that come back. A test sets up the device, calls Recalc() where files will be added
 * against a changed layout, lists files with Add() or ImageList::Append, then usually runs
 * Write(), which keeps the writer's layout and returns the image's bytes. The helpers at the top
 * pick FAT entries, directory entries and file data out of those bytes. Cluster 2 is the first
 * root directory sector, so cluster c lies at sector rootStartSector + c - 2. Tests of failing
 * writes compare the output files before and after instead.
 */
#include "output/image_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "model/errors.h"
#include "model/integer_text.h"
#include "output/spare_image.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::LongAt;
using test::RecordingProgress;
using test::WordAt;

using Bytes = std::vector<uint8_t>;

// A range that runs past the end gives an empty result rather than a shorter one, so comparing it
// with an expected 32-byte entry fails instead of reading beyond the buffer.
Bytes Slice(const Bytes& bytes, size_t offset, size_t count) {
  if (offset + count > bytes.size()) return {};
  return Bytes(bytes.begin() + offset, bytes.begin() + offset + count);
}

Bytes SectorOf(const Bytes& image, int64_t sector) { return Slice(image, sector * 512, 512); }

// Entries are 32 bytes, 16 to a sector. The index may run past the first root sector, because the
// root directory's sectors follow each other in the image.
Bytes DirectoryEntry(const Bytes& image, int32_t rootStartSector, int index) {
  return Slice(image, size_t(rootStartSector) * 512 + size_t(index) * 32, 32);
}

// The 32 bytes the volume's root directory holds for one file.
Bytes ExpectedEntry(const std::string& name11, uint32_t firstCluster, uint32_t size) {
  // Everything but name, cluster and size is expected to be zero, the attribute and time bytes
  // included. The cluster number is split: its high word at bytes 20-21, its low word at 26-27,
  // both little-endian. name11 must hold at least 11 bytes, the space-free 8+3 form without the
  // dot.
  Bytes entry(32, 0);
  std::memcpy(entry.data(), name11.data(), 11);
  entry[20] = uint8_t(firstCluster >> 16);
  entry[21] = uint8_t(firstCluster >> 24);
  entry[26] = uint8_t(firstCluster);
  entry[27] = uint8_t(firstCluster >> 8);
  for (int i = 0; i < 4; ++i) entry[28 + i] = uint8_t(size >> (8 * i));
  return entry;
}

// The file's bytes from the start of the sector, then 0xFF to the end of its last sector.
void ExpectFileAt(const Bytes& image, int64_t sector, const Bytes& data) {
  const size_t start = size_t(sector) * 512;
  // Rounds up to whole sectors: 1000 bytes give 1024, so 24 fill bytes are checked; 512 stay 512
  // and 0 stays 0, with no fill at all.
  const size_t padded = (data.size() + 511) / 512 * 512;
  // Guards the two iterator ranges below. A failed ASSERT leaves this helper but not the calling
  // test, which goes on with its next check.
  ASSERT_LE(start + padded, image.size()) << "file at sector " << sector;
  EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin() + start))
      << "data at sector " << sector;
  EXPECT_TRUE(std::all_of(image.begin() + start + data.size(), image.begin() + start + padded,
                          [](uint8_t b) { return b == 0xFF; }))
      << "fill after the data at sector " << sector;
}

// True for an empty vector too, which is what Slice gives for a range outside the image; callers
// therefore assert the image's size first.
bool AllBytesAre(const Bytes& bytes, uint8_t value) {
  return std::all_of(bytes.begin(), bytes.end(), [=](uint8_t b) { return b == value; });
}

// The FAT entries of the image, from its FAT sectors.
std::vector<uint32_t> FatOf(const Bytes& image, const DeviceLayout& layout) {
  // A sector holds 128 entries of 4 bytes, so the worked example's 16 FAT sectors give 2048
  // entries, one for each sector of its device.
  std::vector<uint32_t> fat(size_t(layout.fatSectors) * 128);
  for (size_t i = 0; i < fat.size(); ++i)
    fat[i] = LongAt(image, size_t(layout.fatStartSector) * 512 + 4 * i);
  return fat;
}

// Ends a cluster chain. Entries 0 and 1, which stand for no cluster, hold the same value.
constexpr uint32_t kEnd = 0xFFFFFFFF;

// The worked example's device: the volume starts at sector 32, its FAT takes sectors 33-48 and
// the root directory sector 49. No boot code, so the boot area is all zero.
class ImageWriterTest : public testing::Test {
 public:
  // Also called by hand between the cases of a table, to bring settings and layout back to the
  // start. The members are public because the tables' captureless lambdas reach them through an
  // ImageWriterTest reference.
  void SetUp() override {
    settings = test::SmallSpiDevice();
    Recalc();
  }
  // Needed after a change of settings or a cleared list before the next Add(), which judges a file
  // by the layout it is given. A write does not need it, since the writer is never handed this
  // layout.
  void Recalc() { RecalcLayout(settings, list, layout); }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. Different seeds
  // give files different content, so that swapped data shows.
  std::string Add(const std::string& name, int64_t bytes, int seed = 0) {
    const std::string path = test::WriteFileOfSize(dir / name, bytes, seed);
    EXPECT_TRUE(AddFileToImage(path, list, layout)) << name;
    return path;
  }
  Bytes Write() {
    // The writer works out its own layout from settings and list; the returned one replaces the
    // field, so later checks look at the sectors really used.
    layout = WriteImage({imagePath, settings, list, hooks}, clock).layout;
    return test::ReadFileBytes(imagePath);
  }

  test::ScratchFolder dir;
  // Built from dir, so it must stay declared after it: members are initialized in order of
  // declaration.
  std::string imagePath = dir / "out.img";
  DeviceSettings settings;
  DeviceLayout layout;
  ImageList list;
  RecordingProgress hooks;
  test::FixedClock clock{2026, 12, 16, 1, 2, 3};
};

TEST_F(ImageWriterTest, ShowsEachFileAsItIsCopied) {
  Add("a.ogg", 10);
  Add("b.ogg", 10);
  Add("c.ogg", 10);
  Write();
  EXPECT_EQ((std::vector<std::string>{"1/3 - Image Generator", "2/3 - Image Generator",
                                      "3/3 - Image Generator"}),
            hooks.titles);
  EXPECT_EQ(
      (std::vector<std::string>{"Adding file 1/3  ", "Adding file 2/3  ", "Adding file 3/3  "}),
      hooks.progressTexts);
  EXPECT_GE(hooks.repaints, 3);
  // The total covers the whole image, not just the sources: 50 sectors up to the end of the root
  // directory plus one for each 10-byte file.
  EXPECT_EQ(53 * 512, hooks.bytesTotal);
  EXPECT_EQ(hooks.bytesTotal, hooks.bytesDone);
}

// The worked example with an empty file between: the plan holds every file's place and size,
// the empty one without a cluster, and the image is written as planned.
TEST_F(ImageWriterTest, PlanGivesEachFilePlaceAndSize) {
  Add("first.ogg", 1000);
  Add("empty.ogg", 0);
  Add("other.ogg", 512);
  Add("third.ogg", 1025);
  const ImagePlan plan = PlanImage({imagePath, settings, list, hooks});
  EXPECT_EQ(50, plan.dataStartSector);
  EXPECT_EQ(56, plan.imageSectors);
  EXPECT_EQ(56, plan.layout.nextFreeSector);
  EXPECT_EQ(49, plan.layout.rootStartSector);
  // Sizes are chosen around the sector border: 1000 bytes take 2 sectors, exactly 512 take 1, and
  // 1025 take 3. Clusters run on past the empty file, from 3-4 for the first to 5 for the third,
  // while the number in the short name counts list positions, so it does not skip 002.
  struct Expected {
    const char* name;
    int32_t firstCluster, firstSector, sectors;
    int64_t bytes;
  } const expected[] = {
      {"FIRST001.OGG", 3, 50, 2, 1000},
      {"EMPTY002.OGG", 0, 0, 0, 0},
      {"OTHER003.OGG", 5, 52, 1, 512},
      {"THIRD004.OGG", 6, 53, 3, 1025},
  };
  // Must stop the test on failure, since the loop indexes expected by the plan's length.
  ASSERT_EQ(std::size(expected), plan.files.size());
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& f = plan.files[i];
    EXPECT_EQ(expected[i].name, ShortNameShown(f.shortName)) << i;
    EXPECT_EQ(expected[i].firstCluster, f.firstCluster) << i;
    EXPECT_EQ(expected[i].firstSector, f.firstSector) << i;
    EXPECT_EQ(expected[i].sectors, f.sectors) << i;
    EXPECT_EQ(expected[i].bytes, f.bytes) << i;
  }
  // The write makes its own plan; its length has to agree with the 56 sectors planned above.
  EXPECT_EQ(56u * 512, Write().size());
}

// The image is not filled up to the device's 2048 sectors: with no data it stops after root sector
// 49, at 50 sectors. The third end mark in the FAT is the root directory's own chain of one
// sector.
TEST_F(ImageWriterTest, EmptyListEndsWithTheRootDirectory) {
  const Bytes image = Write();
  ASSERT_EQ(50u * 512, image.size());
  const std::vector<uint32_t> fat = FatOf(image, layout);
  EXPECT_EQ((std::vector<uint32_t>{kEnd, kEnd, kEnd}),
            std::vector<uint32_t>(fat.begin(), fat.begin() + 3));
  EXPECT_TRUE(std::all_of(fat.begin() + 3, fat.end(), [](uint32_t e) { return e == 0; }));
  EXPECT_TRUE(AllBytesAre(SectorOf(image, 49), 0x00));
  EXPECT_TRUE(hooks.titles.empty());
}

// Sixteen entries of 32 bytes fill one sector exactly, yet a second is taken, because a zero entry
// must follow the last file to end the directory. The root chain is then 2 to 3, and the first
// file moves to cluster 4, sector 51.
TEST_F(ImageWriterTest, SixteenFilesTakeASecondRootSector) {
  std::vector<std::string> paths;
  for (int i = 0; i < 16; ++i) {
    std::string name = "f";
    name += std::to_string(i) + ".ogg";
    // Sizes run from 1 to 16 bytes and each file has its own seed, so an entry or data sector in
    // the wrong place cannot pass unnoticed.
    paths.push_back(Add(name, 1 + i, i));
  }
  const Bytes image = Write();

  EXPECT_EQ(2, layout.rootSectors);
  ASSERT_EQ((51u + 16) * 512, image.size());
  const std::vector<uint32_t> fat = FatOf(image, layout);
  EXPECT_EQ(3u, fat[2]);
  EXPECT_EQ(kEnd, fat[3]);
  // The short name is the first five bytes of the file name in upper case, the dot as an
  // underscore, then the list position: "f0.ogg" gives F0_OG and 001.
  EXPECT_EQ(ExpectedEntry(std::string("F0_OG001OGG"), 4, 1), DirectoryEntry(image, 49, 0));
  EXPECT_EQ(ExpectedEntry(std::string("F15_O016OGG"), 19, 16), DirectoryEntry(image, 49, 15));
  EXPECT_TRUE(AllBytesAre(SectorOf(image, 50), 0x00)) << "entries 16 to 31";
  for (int i = 0; i < 16; ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_EQ(kEnd, fat[4 + i]);
    ExpectFileAt(image, 51 + i, test::ReadFileBytes(paths[i]));
  }
}

// A file with no data gets no cluster: first cluster 0, no FAT entry, no data sector, and the
// next file follows the previous one directly.
TEST_F(ImageWriterTest, FileWithoutDataGetsNoCluster) {
  {
    const std::string before = Add("before.ogg", 1000, 1);
    Add("empty.ogg", 0);
    const std::string after = Add("after.ogg", 600, 2);
    const Bytes image = Write();

    ASSERT_EQ(54u * 512, image.size());
    EXPECT_EQ(54, layout.nextFreeSector);
    // The empty file still has its directory entry and uses up position 002.
    EXPECT_EQ(ExpectedEntry("EMPTY002OGG", 0, 0), DirectoryEntry(image, 49, 1));
    EXPECT_EQ(ExpectedEntry("AFTER003OGG", 5, 600), DirectoryEntry(image, 49, 2));
    const std::vector<uint32_t> fat = FatOf(image, layout);
    // Entries 3 and 4 are the 1000-byte file, 5 and 6 the 600-byte one. The zero at entry 7 shows
    // that no further cluster was taken for the empty file.
    EXPECT_EQ((std::vector<uint32_t>{kEnd, kEnd, kEnd, 4, kEnd, 6, kEnd, 0}),
              std::vector<uint32_t>(fat.begin(), fat.begin() + 8));
    ExpectFileAt(image, 50, test::ReadFileBytes(before));
    ExpectFileAt(image, 52, test::ReadFileBytes(after));
  }
}

// The long file takes clusters 3 to 65535, which puts the next one at 65536, or 0x10000: high word
// 1, low word 0. A writer that stored the low word alone would point it at cluster 0.
TEST_F(ImageWriterTest, FirstClusterAbove65535UsesTheHighWord) {
  settings.sizeIndex = 17;  // 64 MBytes: FAT sectors 33-1056, root directory 1057
  Recalc();
  test::WriteSparseFile(dir / "long.ogg", int64_t{65533} * 512);  // clusters 3-65535
  { ASSERT_TRUE(AddFileToImage(dir / "long.ogg", list, layout)); }
  const std::string next = Add("next.ogg", 1000, 5);
  // Called directly, because Write() would load the whole image, about 34 million bytes; the
  // checks below read just the ranges they need.
  WriteImage({imagePath, settings, list, hooks}, clock);

  const int64_t dataStart = 1058;
  // The last 2 sectors are those of the 1000-byte file.
  EXPECT_EQ((dataStart + 65533 + 2) * 512, test::FileSize(imagePath));
  const Bytes entry = test::ReadFileRange(imagePath, 1057 * 512 + 32, 32);
  EXPECT_EQ(1, WordAt(entry, 20));
  EXPECT_EQ(0, WordAt(entry, 26));
  EXPECT_EQ(ExpectedEntry("NEXT_002OGG", 65536, 1000), entry);

  // FAT entries 65534 to 65537: the end of the long file's chain and the next file's chain.
  const Bytes fat = test::ReadFileRange(imagePath, 33 * 512 + int64_t{65534} * 4, 16);
  EXPECT_EQ(65535u, LongAt(fat, 0));
  EXPECT_EQ(kEnd, LongAt(fat, 4));
  EXPECT_EQ(65537u, LongAt(fat, 8));
  EXPECT_EQ(kEnd, LongAt(fat, 12));
  const Bytes data = test::ReadFileRange(imagePath, (dataStart + 65533) * 512, 1024);
  // The range read begins at the file itself, so it is compared from sector 0.
  ExpectFileAt(data, 0, test::ReadFileBytes(next));
}

// The first image is 68 sectors long (50, then 2 + 10 + 6 for the files) and the second 52. Old
// directory entries, FAT chains or trailing data would show in the checks of size and zeros.
TEST_F(ImageWriterTest, SecondWriteFromAShorterListKeepsNothingOfTheFirst) {
  Add("a.ogg", 1000, 1);
  Add("b.ogg", 5000, 2);
  Add("c.ogg", 3000, 3);
  Write();
  list.Clear();
  Recalc();
  const std::string only = Add("only.ogg", 700, 4);
  const Bytes image = Write();

  ASSERT_EQ(52u * 512, image.size());
  EXPECT_EQ(ExpectedEntry("ONLY_001OGG", 3, 700), DirectoryEntry(image, 49, 0));
  EXPECT_TRUE(AllBytesAre(Slice(image, 49 * 512 + 32, 15 * 32), 0x00));
  const std::vector<uint32_t> fat = FatOf(image, layout);
  EXPECT_EQ((std::vector<uint32_t>{kEnd, kEnd, kEnd, 4, kEnd}),
            std::vector<uint32_t>(fat.begin(), fat.begin() + 5));
  EXPECT_TRUE(std::all_of(fat.begin() + 5, fat.end(), [](uint32_t e) { return e == 0; }));
  ExpectFileAt(image, 50, test::ReadFileBytes(only));
}

// The old file is far longer than the new image of 26112 bytes, so a write over it without cutting
// it off would leave its tail.
TEST_F(ImageWriterTest, ReplacesALongerFileAtTheImagePath) {
  test::WriteFileOfSize(imagePath, 300000, 9);
  Add("a.ogg", 100);
  EXPECT_EQ(51u * 512, Write().size());
}

// A first name byte of 0xE5 would mark the entry deleted; FAT stores it as 0x05. The name
// begins with U+5FC3, whose UTF-8 form begins with 0xE5, so that it is a name on every system.
TEST_F(ImageWriterTest, StoresAFirstNameByteE5As05) {
  Add("\xe5\xbf\x83t.ogg", 10);
  const Bytes image = Write();
  EXPECT_EQ(ExpectedEntry("\x05\xbf\x83T_001OGG", 3, 10), DirectoryEntry(image, 49, 0));
  // The change to 0x05 belongs to the stored entry alone: the list and the report keep the real
  // first byte.
  EXPECT_EQ('\xe5', list.entry(0).shortName[0]);
  EXPECT_NE(std::string::npos,
            test::ReadFileText(ReportPath(imagePath)).find("\xe5\xbf\x83T_001.OGG : "));
}

// Files go in through Append, which takes the sector count from the caller and does not use the
// layout. Listing one empty file 9999 times costs no clusters, so the directory alone is put to
// the test.
TEST_F(ImageWriterTest, TenThousandFilesFillTheRootDirectoryWithoutRunningPastTheTable) {
  settings.sizeIndex = 15;  // room for 626 root sectors
  const std::string empty = test::WriteFileOfSize(dir / "e.ogg", 0);
  const std::string last = test::WriteFileOfSize(dir / "last.ogg", 100, 7);
  for (int i = 0; i < kMaxImageFiles - 1; ++i) list.Append(empty, 0);
  list.Append(last, 1);
  const Bytes image = Write();

  // Volume start, boot sector and a FAT of 256 sectors, which puts the root directory at sector
  // 289.
  const int32_t root = 32 + 1 + 256;
  // 10000 entries fill 625 sectors exactly, and one more holds the zero entry that ends the
  // directory, as with sixteen files.
  EXPECT_EQ(626, layout.rootSectors);
  ASSERT_EQ(size_t(root + 626 + 1) * 512, image.size());
  const Bytes lastEntry = DirectoryEntry(image, root, 9999);
  // The root chain takes clusters 2 to 627, so the one file with data gets 628.
  EXPECT_EQ(uint32_t(2 + 626), uint32_t(WordAt(lastEntry, 26)));
  EXPECT_EQ(100u, LongAt(lastEntry, 28));
  // The 16 entries after the last file make up the whole final root sector.
  EXPECT_TRUE(AllBytesAre(Slice(image, size_t(root) * 512 + 10000 * 32, 16 * 32), 0x00));
  ExpectFileAt(image, root + 626, test::ReadFileBytes(last));
}

// Changes to a source file between planning and copying must not give an image whose
// directory disagrees with its data.
TEST_F(ImageWriterTest, SourceFileChangedDuringTheWriteStopsIt) {
  const struct {
    const char* name;
    void (*change)(const std::string& path);
    const char* message;  // before ": " and the path
    bool systemFailure;   // a FileError rather than bad input
  } cases[] = {
      {"shrunk", [](const std::string& p) { std::filesystem::resize_file(p, 100); },
       "File changed while the image was written", false},
      {"grown", [](const std::string& p) { std::filesystem::resize_file(p, 5000); },
       "File changed while the image was written", false},
      {"removed", [](const std::string& p) { std::filesystem::remove(p); }, "File not found", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    list.Clear();
    Recalc();
    Add("a.ogg", 1000);
    const std::string changing = Add("b.ogg", 1000);
    RecordingProgress changingHooks;
    // The text for the second file comes after planning and after the first file's turn, so the
    // change hits a write already under way with sizes measured at 1000 bytes.
    changingHooks.onProgressText = [&](const std::string& text) {
      if (text == "Adding file 2/2  ") c.change(changing);
    };
    // The image and report of an earlier write stay as they were, and no partial file is left.
    const Bytes earlier = test::Pattern(1536, 9);
    // Put in place after the sources are added and before the write, as the output of an earlier
    // run.
    test::WriteFileBytes(imagePath, earlier);
    test::WriteFileBytes(ReportPath(imagePath), earlier);
    try {
      WriteImage({imagePath, settings, list, changingHooks}, clock);
      ADD_FAILURE() << "the write went on";
    } catch (const std::exception& e) {
      // The parentheses are needed: c.message + ": " would add two pointers, which does not
      // compile.
      EXPECT_EQ(c.message + (": " + changing), e.what());
      // A vanished file is the system's failure, while a changed size is reported by another
      // exception type; both directions are checked.
      EXPECT_EQ(c.systemFailure, dynamic_cast<const FileError*>(&e) != nullptr);
    }
    EXPECT_TRUE(earlier == test::ReadFileBytes(imagePath));
    EXPECT_TRUE(earlier == test::ReadFileBytes(ReportPath(imagePath)));
    EXPECT_FALSE(test::PathExists(TemporaryPath(imagePath)));
    EXPECT_FALSE(test::PathExists(TemporaryPath(ReportPath(imagePath))));
  }
}

// A write the user stops, inside a file's bytes or between two files, leaves the earlier image,
// report and spare copy as they were, no temporary file and no lock.
TEST_F(ImageWriterTest, AStoppedWriteLeavesTheEarlierFilesAndNothingElse) {
  // Asks for a stop either after a number of Progress calls or after a given progress text. Both
  // overrides still call the base, so the recording goes on.
  struct StoppingHooks : RecordingProgress {
    int progressLeft = 1 << 30;  // Progress calls before the stop is asked
    std::string stopAtText;      // or the progress text after which it is asked
    bool stop = false;
    // Once true it stays true, as the count just falls and stop is never reset; the writer may
    // therefore ask at any later moment.
    bool StopAsked() override { return stop || progressLeft <= 0; }
    void Progress(ProgressPhase phase, int64_t done, int64_t total) override {
      RecordingProgress::Progress(phase, done, total);
      --progressLeft;
    }
    void SetProgressText(const std::string& text) override {
      RecordingProgress::SetProgressText(text);
      if (text == stopAtText) stop = true;
    }
  };
  // The image's buffer takes a large file in several runs, each reporting its bytes.
  settings.sizeIndex = 15;  // 16 MBytes
  Recalc();
  Add("a.ogg", 3000, 1);
  // Three times kIoSectors long, so its copy cannot be finished in one run of that size.
  Add("big.ogg", int64_t(kIoSectors) * kSectorBytes * 3, 2);
  Add("c.ogg", 1000, 3);
  const struct {
    const char* name;
    int progressLeft;
    const char* stopAtText;
  } cases[] = {
      {"inside the big file", 2, ""},
      {"between two files", 1 << 30, "Adding file 3/3  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes earlier = test::Pattern(1536, 9);
    for (const std::string& path : {imagePath, ReportPath(imagePath), SparePath(imagePath)})
      test::WriteFileBytes(path, earlier);
    // New hooks for each case, since a used-up count or a set stop would end the next write at
    // once.
    StoppingHooks stopping;
    stopping.progressLeft = c.progressLeft;
    stopping.stopAtText = c.stopAtText;
    EXPECT_THROW(WriteImageFiles({imagePath, settings, list, stopping}, clock), WriteStopped);
    for (const std::string& path : {imagePath, ReportPath(imagePath), SparePath(imagePath)}) {
      EXPECT_TRUE(earlier == test::ReadFileBytes(path)) << path;
      EXPECT_FALSE(test::PathExists(TemporaryPath(path))) << path;
    }
    EXPECT_FALSE(test::PathExists(imagePath + ".lock"));
  }
}

// Everything is checked before the first file is made: a refused write leaves the image, its
// report and its spare copy as they were.
TEST_F(ImageWriterTest, RefusesWhatCannotBeWrittenBeforeCreatingAnyFile) {
  // Each prepare works on a fresh folder and fixture and changes what should be refused. Most
  // leave the layout field stale on purpose or by need, which does no harm, as the write does not
  // use it.
  const struct {
    const char* name;
    void (*prepare)(ImageWriterTest& t);
    const char* message;  // $DIR stands for the test's folder
  } cases[] = {
      {"negative start sector",
       [](ImageWriterTest& t) {
         t.settings.forceStart = true;
         t.settings.forcedStartText = "-1";
       },
       "The start sector -1 is negative; the volume cannot begin before the device"},
      {"forced start that is no number",
       [](ImageWriterTest& t) {
         t.settings.forceStart = true;
         t.settings.forcedStartText = "3 2";
       },
       "'3 2' is not a valid integer value"},
      {"volume larger than the device",
       [](ImageWriterTest& t) {
         t.settings.sizeIndex = 0;
         t.settings.blockIndex = 0;
       },
       "The volume's boot sector, FAT and root directory end at sector 35, past the end of the "
       "device at sector 1; choose a larger device or a smaller start sector"},
      {"start sector at the top of the number range",
       [](ImageWriterTest& t) {
         t.settings.forceStart = true;
         // The largest int32_t. The end in the message is one above it, so the sum has to be made
         // in a wider type or it would turn negative and seem to fit.
         t.settings.forcedStartText = "2147483647";
       },
       "The volume's boot sector, FAT and root directory end at sector 2147483648, past the end "
       "of the device at sector 2048; choose a larger device or a smaller start sector"},
      {"start sector past the device end",
       [](ImageWriterTest& t) {
         t.settings.forceStart = true;
         // The end follows from the layout: 2048 plus 1 boot sector, 16 FAT sectors and 1 root
         // sector is 2066.
         t.settings.forcedStartText = "2048";
       },
       "The volume's boot sector, FAT and root directory end at sector 2066, past the end of the "
       "device at sector 2048; choose a larger device or a smaller start sector"},
      {"more than 10000 files",
       [](ImageWriterTest& t) {
         const std::string empty = test::WriteFileOfSize(t.dir / "e.ogg", 0);
         // The <= makes it 10001 entries, one over the limit. Append does not refuse them, so the
         // write has to.
         for (int i = 0; i <= kMaxImageFiles; ++i) t.list.Append(empty, 0);
       },
       "The image holds at most 10000 files"},
      {"file grown since it was added",
       [](ImageWriterTest& t) {
         t.Add("grows.ogg", 1000);
         // The room is 2048 - 50 = 1998 sectors, and the file now needs one more. The write must
         // measure it again rather than rely on the size found by Add().
         test::WriteFileOfSize(t.dir / "grows.ogg", 1999 * 512);
       },
       "Not enough space on device: $DIR/grows.ogg needs 1999 sectors, but only 1998 are left"},
      {"files added before the device was made smaller",
       [](ImageWriterTest& t) {
         // At index 12 the device has 4096 sectors and takes the 3000-sector file; Recalc() is
         // needed for Add() to see that room. Back at index 11 it no longer fits.
         t.settings.sizeIndex = 12;
         t.Recalc();
         t.Add("big.ogg", 3000 * 512);
         t.settings.sizeIndex = 11;
       },
       "Not enough space on device: $DIR/big.ogg needs 3000 sectors, but only 1998 are left"},
      {"access time that is no number (NAND)",
       [](ImageWriterTest& t) {
         t.settings.memoryKind = MemoryKind::nand;
         t.settings.accessTimeText = "70ns";
       },
       "'70ns' is not a valid integer value"},
      {"listed file is the image itself",
       [](ImageWriterTest& t) {
         test::WriteFileOfSize(t.imagePath, 5000, 3);
         RecordingProgress h;
         // The path is spelled with "/./" so that comparing the texts would miss the match; the
         // message still shows both spellings as given.
         AddFileToImage(t.dir.path() + "/./out.img", t.list, t.layout);
       },
       "The listed file $DIR/./out.img is the file $DIR/out.img that this write would replace; "
       "choose another image name"},
      {"listed file is the report", [](ImageWriterTest& t) { t.Add("out.img.report.txt", 300); },
       "The listed file $DIR/out.img.report.txt is the file $DIR/out.img.report.txt that this "
       "write would replace; choose another image name"},
      {"boot file is the image itself",
       [](ImageWriterTest& t) {
         test::WriteFileOfSize(t.imagePath, 2000, 5);
         t.settings.bootChoice = BootChoice::bootFile;
         t.settings.bootFileName = t.imagePath;
       },
       "The boot code file $DIR/out.img is the file $DIR/out.img that this write would replace; "
       "choose another image name"},
      {"boot file is the spare copy",
       [](ImageWriterTest& t) {
         test::WriteFileOfSize(SparePath(t.imagePath), 528, 4);
         t.settings.bootChoice = BootChoice::bootFile;
         // The doubled slash serves the same purpose for the boot file.
         t.settings.bootFileName = t.dir.path() + "//out.img_with_spare.img";
       },
       "The boot code file $DIR//out.img_with_spare.img is the file $DIR/out.img_with_spare.img "
       "that this write would replace; choose another image name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directory(dir.path());
    settings = DeviceSettings{};
    // Cleared before SetUp(), which computes the layout from the list.
    list.Clear();
    SetUp();
    c.prepare(*this);

    // Recorded after prepare, since some cases create one of these files themselves. "(none)"
    // keeps a missing file apart from an empty one, so a newly made empty output is noticed too.
    const std::string outputs[] = {imagePath, ReportPath(imagePath), SparePath(imagePath)};
    std::string before[3];
    for (int i = 0; i < 3; ++i)
      before[i] = test::PathExists(outputs[i]) ? test::ReadFileText(outputs[i]) : "(none)";
    try {
      WriteImage({imagePath, settings, list, hooks}, clock);
      ADD_FAILURE() << "written";
    } catch (const UserError& e) {
      std::string message = c.message;
      for (size_t at; (at = message.find("$DIR")) != std::string::npos;)
        message.replace(at, 4, dir.path());
      EXPECT_EQ(message, e.what());
    }
    for (int i = 0; i < 3; ++i) {
      const std::string after =
          test::PathExists(outputs[i]) ? test::ReadFileText(outputs[i]) : "(none)";
      EXPECT_TRUE(before[i] == after) << outputs[i] << " was changed";
    }
  }
}

// The boot code is read when the image is planned, before any output file is made: the notice
// of a missing file comes with the plan, and a plan without an image name makes no file at all.
TEST_F(ImageWriterTest, PlanReadsTheBootCodeBeforeAnyFileIsMade) {
  // A missing boot file does not stop the plan; it becomes a notice, and the write that follows
  // reports the same one.
  settings.bootChoice = BootChoice::bootFile;
  settings.bootFileName = dir / "none.bin";
  const ImagePlan missing = PlanImage({imagePath, settings, list});
  EXPECT_EQ(std::vector<std::string>{"Can't find boot code image file: " + dir / "none.bin"},
            test::NoticeTexts(missing));
  EXPECT_EQ(WriteNotice::Kind::missingBootFile, missing.notices[0].kind);
  EXPECT_FALSE(test::PathExists(TemporaryPath(imagePath)) ||
               test::PathExists(TemporaryPath(ReportPath(imagePath))));
  EXPECT_EQ(test::NoticeTexts(missing),
            test::NoticeTexts(WriteImage({imagePath, settings, list, hooks}, clock)));

  // The folder is emptied so that the count of entries at the end is exact: code.bin and nothing
  // else.
  std::filesystem::remove_all(dir.path());
  std::filesystem::create_directory(dir.path());
  const Bytes code = test::Pattern(700, 1);
  settings.bootFileName = test::WriteFileBytes(dir / "code.bin", code);
  const ImagePlan plan = PlanImage({"", settings, list, hooks});
  hooks.messages = test::NoticeTexts(plan);
  // 16384 bytes are the 32 sectors before the volume. With a boot file the rest of this area is
  // 0xFF, whereas without boot code it is zero.
  ASSERT_EQ(16384u, plan.bootContent.size());
  EXPECT_TRUE(std::equal(code.begin(), code.end(), plan.bootContent.begin()));
  EXPECT_TRUE(std::all_of(plan.bootContent.begin() + 700, plan.bootContent.end(),
                          [](uint8_t b) { return b == 0xFF; }));
  EXPECT_TRUE(hooks.messages.empty());
  const auto entries = std::distance(std::filesystem::directory_iterator(dir.path()), {});
  EXPECT_EQ(1, entries) << "the plan made a file";
}

#ifdef __linux__
// A boot code file that cannot be read stops the write in its plan: no output file is made.
TEST_F(ImageWriterTest, UnreadableBootCodeStopsThePlan) {
  settings.bootChoice = BootChoice::bootFile;
  settings.bootFileName = "/proc/self/mem";  // a regular file whose first bytes fail to read
  // Unlike a missing boot file, which gives a notice, one that exists but fails to read is an
  // error, both for the plan alone and for the full write.
  EXPECT_THROW(PlanImage({imagePath, settings, list, hooks}), FileError);
  EXPECT_THROW(WriteImageFiles({imagePath, settings, list, hooks}, clock), FileError);
  // No source was added, so an empty folder proves that neither an output nor a temporary file was
  // left.
  EXPECT_EQ(0, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}
#endif

}  // namespace
}  // namespace imagegen
