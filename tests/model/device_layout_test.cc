/*
 * Checks the arithmetic that turns device settings and the totals of the file list into a map of
 * sectors. Small helpers build the settings, Recalc runs them through RecalcLayout on a fresh
 * layout, and the result is compared with literal figures. The map runs in order through boot
 * area, boot sector, FAT, root directory and files, so an error in one length shifts every start
 * after it. The test of a bad forced start calls RecalcLayout itself, because it needs a layout
 * that already holds older values.
 */
#include "model/device_layout.h"

#include <gtest/gtest.h>

#include "model/integer_text.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::RecordingProgress;

// Both indexes are powers of two in sectors: sizeIndex 15 gives 32768 sectors and blockIndex 3
// gives blocks of 8. The other settings keep their defaults.
DeviceSettings Geometry(int sizeIndex, int blockIndex, PageKind pageKind) {
  DeviceSettings settings;
  settings.sizeIndex = sizeIndex;
  settings.blockIndex = blockIndex;
  settings.pageKind = pageKind;
  return settings;
}

// Goes through the program's own preset function, so the case that uses it also pins what the
// preset sets.
DeviceSettings SpiPreset() {
  DeviceSettings settings;
  ApplySpiPlayerPreset(settings);
  return settings;
}

DeviceLayout Recalc(const DeviceSettings& settings, int32_t fileCount = 0,
                    int64_t listedSectors = 0) {
  DeviceLayout layout;
  RecordingProgress hooks;
  RecalcLayout(settings, fileCount, listedSectors, layout);
  return layout;
}

#define EXPECT_FIELD(field) EXPECT_EQ(expected.field, actual.field) << #field
// Each field is compared on its own, so one run shows all that differ, by name. A field added to
// DeviceLayout goes unchecked until it is listed here.
void ExpectLayout(const DeviceLayout& expected, const DeviceLayout& actual) {
  EXPECT_FIELD(nandType);
  EXPECT_FIELD(sizeIndex);
  EXPECT_FIELD(blockIndex);
  EXPECT_FIELD(totalSectors);
  EXPECT_FIELD(blockSectors);
  EXPECT_FIELD(blockCount);
  EXPECT_FIELD(pageSectors);
  EXPECT_FIELD(pageCount);
  EXPECT_FIELD(diskStartSector);
  EXPECT_FIELD(fatStartSector);
  EXPECT_FIELD(rootStartSector);
  EXPECT_FIELD(fatSectors);
  EXPECT_FIELD(rootSectors);
  EXPECT_FIELD(freeSectors);
  EXPECT_FIELD(nextFreeSector);
}
#undef EXPECT_FIELD

struct LayoutCase {
  const char* name;
  DeviceSettings settings;
  // The values are matched by position, so reordering the fields of DeviceLayout would shift them
  // without an error from the compiler.
  DeviceLayout expected;  // in the declared order of the fields
};

TEST(RecalcLayout, GivesTheWholeSectorMapOfAnEmptyList) {
  const PageKind small = PageKind::small, large = PageKind::large;
  // The defaults, traced: the volume starts at twice the block length, 2 * 256 = 512, though not
  // below 32. The FAT follows the boot sector at 513 and takes one sector for each 128 of the
  // device, 1048576 / 128 = 8192, rounded up. The root directory is then at 8705, files begin at
  // 8706, and 1048576 - 8706 = 1039870 sectors are free. On tiny devices this goes negative: 1 -
  // 35 = -34.
  const LayoutCase cases[] = {
      {"program defaults",
       DeviceSettings{},
       {3, 20, 8, 1048576, 256, 4096, 4, 262144, 512, 513, 8705, 8192, 1, 1039870, 8706}},
      {"built-in SPI preset",
       SpiPreset(),
       {0, 15, 3, 32768, 8, 4096, 1, 32768, 32, 33, 289, 256, 1, 32478, 290}},
      {"1 GByte with 1 MByte blocks",
       Geometry(21, 11, large),
       {3, 21, 11, 2097152, 2048, 1024, 4, 524288, 4096, 4097, 20481, 16384, 1, 2076670, 20482}},
      {"smallest device",
       Geometry(0, 0, small),
       {0, 0, 0, 1, 1, 1, 1, 1, 32, 33, 34, 1, 1, -34, 35}},
      {"16-sector blocks still give 32",
       Geometry(15, 4, small),
       {0, 15, 4, 32768, 16, 2048, 1, 32768, 32, 33, 289, 256, 1, 32478, 290}},
      {"32-sector blocks give 64",
       Geometry(15, 5, small),
       {0, 15, 5, 32768, 32, 1024, 1, 32768, 64, 65, 321, 256, 1, 32446, 322}},
      {"block larger than the device",
       Geometry(7, 8, large),
       {1, 7, 8, 128, 256, 0, 4, 32, 512, 513, 514, 1, 1, -387, 515}},
      {"large pages on a 1 KB device",
       Geometry(1, 0, large),
       {1, 1, 0, 2, 1, 2, 4, 0, 32, 33, 34, 1, 1, -33, 35}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectLayout(c.expected, Recalc(c.settings));
  }
}

TEST(RecalcLayout, GrowsTheRootDirectoryBySixteenEntriesASector) {
  const struct {
    int32_t files, rootSectors;
  } cases[] = {{0, 1}, {15, 1}, {16, 2}, {31, 2}, {32, 3}, {10000, 626}};
  // The count is files / 16 + 1 in whole numbers, so 16 files already need a second sector: there
  // must be room for one entry more than the files.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.files << " files");
    EXPECT_EQ(c.rootSectors, RootSectorsFor(c.files));
    const DeviceLayout layout = Recalc(DeviceSettings{}, c.files);
    EXPECT_EQ(c.rootSectors, layout.rootSectors);
    EXPECT_EQ(8705 + c.rootSectors, layout.nextFreeSector);
    EXPECT_EQ(1048576 - 8705 - c.rootSectors, layout.freeSectors);
  }
}

// The counters describe the whole list: the sectors of the listed files are counted as used.
TEST(RecalcLayout, CountsTheListedFilesAsUsed) {
  const DeviceLayout layout = Recalc(DeviceSettings{}, 3, 1000);
  // Three files still fit in one root sector, so the 1000 listed sectors are the only change from
  // the empty list.
  EXPECT_EQ(8706 + 1000, layout.nextFreeSector);
  EXPECT_EQ(1039870 - 1000, layout.freeSectors);
}

TEST(RecalcLayout, SetsNandTypeFromPageKindAndSizeLimit) {
  const struct {
    PageKind pageKind;
    int sizeIndex, nandType;
  } cases[] = {{PageKind::small, 16, 0},
               {PageKind::small, 17, 2},
               {PageKind::large, 18, 1},
               {PageKind::large, 19, 3}};
  // Each pair of sizes lies on both sides of a limit, 2^16 sectors for small pages and 2^18 for
  // large. The page kind gives 0 or 1, and passing the limit adds 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "sizeIndex " << c.sizeIndex);
    EXPECT_EQ(c.nandType, Recalc(Geometry(c.sizeIndex, 3, c.pageKind)).nandType);
  }
}

DeviceSettings SpiPresetForcedAt(const char* text) {
  DeviceSettings settings = Geometry(15, 3, PageKind::small);
  settings.forceStart = true;
  settings.forcedStartText = text;
  return settings;
}

TEST(RecalcLayout, TakesAForcedStartAsItIs) {
  const struct {
    const char* text;
    int32_t diskStartSector;
  } cases[] = {{"40", 40},   {" 40", 40}, {"0", 0},   {"$20", 32},
               {"0x20", 32}, {"16", 16},  {"33", 33}, {"40000", 40000}};
  // The text is neither rounded to a block (33) nor raised to the usual minimum of 32 (0 and 16),
  // nor held to the device: 40000 leaves 32768 - 40258 = -7490 sectors free.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("forced start '") + c.text + "'");
    const DeviceLayout layout = Recalc(SpiPresetForcedAt(c.text));
    EXPECT_EQ(c.diskStartSector, layout.diskStartSector);
    EXPECT_EQ(c.diskStartSector + 1, layout.fatStartSector);
    EXPECT_EQ(c.diskStartSector + 257, layout.rootStartSector);
    EXPECT_EQ(c.diskStartSector + 258, layout.nextFreeSector);
    EXPECT_EQ(32768 - c.diskStartSector - 258, layout.freeSectors);  // negative past the end
  }
}

TEST(RecalcLayout, IgnoresTheForcedStartTextWhileForceIsOff) {
  DeviceSettings settings = SpiPresetForcedAt("not a number");
  settings.forceStart = false;
  // Had the text been parsed, a ConversionError would have ended the test. The start is the
  // computed one for blocks of 8 sectors.
  EXPECT_EQ(32, Recalc(settings).diskStartSector);
}

// A bad forced start stops after the boot area length: the device figures are new, the
// volume's fields keep what the last complete recomputation gave them.
TEST(RecalcLayout, ForcedStartThatIsNoNumberLeavesTheLaterFieldsAsTheyWere) {
  for (const char* text : {"40 ", "", "4O"}) {
    SCOPED_TRACE(std::string("forced start '") + text + "'");
    DeviceLayout layout;
    // Filled from the defaults, whose figures differ from those of the geometry used next, so old
    // and new values can be told apart.
    RecalcLayout(DeviceSettings{}, 0, 0, layout);
    const DeviceLayout before = layout;

    DeviceSettings settings = Geometry(15, 5, PageKind::small);
    settings.forceStart = true;
    settings.forcedStartText = text;
    try {
      RecalcLayout(settings, 0, 0, layout);
      ADD_FAILURE() << "accepted";
    } catch (const ConversionError& e) {
      EXPECT_EQ(std::string("'") + text + "' is not a valid integer value", e.what());
    }
    DeviceLayout expected = before;
    expected.sizeIndex = 15;
    expected.blockIndex = 5;
    expected.totalSectors = 32768;
    expected.blockSectors = 32;
    expected.blockCount = 1024;
    expected.pageSectors = 1;
    expected.pageCount = 32768;
    // The start computed from the block length, 2 * 32, is already stored when the text is
    // refused, while fatStartSector still holds 513. nandType also keeps its old 3, although this
    // geometry would give 0.
    expected.diskStartSector = 64;
    ExpectLayout(expected, layout);
  }
}

TEST(CountFreeSectors, CountsFromTheUsedEnd) {
  DeviceLayout layout = Recalc(Geometry(15, 3, PageKind::small));
  // Two sectors past the end of 32768. The result must come from this field alone, as a negative
  // number and not as 0, whatever freeSectors held before.
  layout.nextFreeSector = 32770;
  CountFreeSectors(layout);
  EXPECT_EQ(-2, layout.freeSectors);
}

}  // namespace
}  // namespace imagegen
