// The layout display fed by the real layout recomputation and file list, as the window feeds it.
#include "ui/display/layout_display.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/image_list.h"
#include "model/integer_text.h"
#include "tests/display/bar_runs.h"
#include "tests/display/fake_controls.h"

namespace imagegen {
namespace {

std::string Text(const FakeLabel& label) { return label.Text(); }

// Builds the display on fake controls and drives it through LayoutShowing. settings_, layout_ and
// list_ carry state from one step of a test to the next, while GoogleTest makes a new fixture for
// each test.
class LayoutDisplayTest : public ::testing::Test {
 protected:
  // A given separator keeps the expected megabyte texts independent of the machine's locale.
  explicit LayoutDisplayTest(const char* decimalSeparator = ".")
      : display_(
            LayoutControls{sectors_, pages_, blocks_, reservedBlocks_, freeSpace_, fatRange_, bar_},
            decimalSeparator) {}

  // The figures, the bar and both texts, one per line, as the window would show them.
  std::string Shown() const {
    return Text(sectors_) + "\n" + Text(pages_) + "\n" + Text(blocks_) + "\n" +
           Text(reservedBlocks_) + "\n" + BarRuns(bar_.Shown()) + "\n" + Text(freeSpace_) + "\n" +
           Text(fatRange_);
  }

  // Stores the text unparsed, so it takes effect, or fails, only at the next Recalc.
  void ForceStart(const std::string& sectorText) {
    settings_.forceStart = true;
    settings_.forcedStartText = sectorText;
  }

  // Passes bare counts instead of list_, so a test can fill the volume to an exact sector without
  // creating files.
  void Recalc(int32_t fileCount = 0, int64_t listedSectors = 0) {
    showing_.Recalc(settings_, fileCount, listedSectors, layout_);
  }

  // A file of the given size in the temporary directory, named after the test so that tests
  // run side by side do not share it.
  std::string MakeFile(const std::string& name, int64_t bytes) {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::string path = ::testing::TempDir() + test + "_" + name;
    // The unnamed stream closes at the end of the statement, so the file is complete before its
    // path is handed on.
    std::ofstream(path, std::ios::binary) << std::string(bytes, '\x55');
    made_.push_back(path);
    return path;
  }

  // Runs even when an ASSERT ended the test early, so the files made until then are removed as
  // well.
  ~LayoutDisplayTest() override {
    for (const std::string& path : made_) std::remove(path.c_str());
  }

  // The order matters: members are built from top to bottom, display_ takes the controls above it
  // and showing_ takes display_.
  FakeLabel sectors_, pages_, blocks_, reservedBlocks_, freeSpace_, fatRange_;
  FakePicture bar_;
  LayoutDisplay display_;
  LayoutShowing showing_{display_};
  DeviceSettings settings_;
  DeviceLayout layout_;
  ImageList list_;
  std::vector<std::string> made_;
};

class LayoutDisplayCommaTest : public LayoutDisplayTest {
 protected:
  LayoutDisplayCommaTest() : LayoutDisplayTest(",") {}
};

TEST_F(LayoutDisplayTest, ShowsTheDefaultDeviceAtStartThenTheFirstAddedFile) {
  showing_.Recalc(settings_, list_, layout_);
  // The first free sector is 8706, so 1048576 - 8706 = 1039870 are free, and 1039870 / 2048 rounds
  // to 507.75 MB. In the bar, 501 x 8706 / 1048576 is about 4.16, so blue ends in column 4.
  EXPECT_EQ(Shown(),
            "1048576\n262144\n4096\n2 erasable blocks\n"
            "black 0 | blue 1-4 | pale 5-500\n"
            "Free Space: 1039870 sectors (507.75 MB)\n"
            "FAT filesystem image is in sectors 512...8705 (address 0x00040000...0x00440200)");
  // Every text sizes its label anew, so that a longer figure is not cut off.
  for (const FakeLabel* label :
       {&sectors_, &pages_, &blocks_, &reservedBlocks_, &freeSpace_, &fatRange_})
    EXPECT_TRUE(label->Fitted());

  ASSERT_TRUE(showing_.Add(MakeFile("one.ogg", 2048 * 512), list_, layout_));
  // The file takes sectors 8706 to 10753, about 4.16 to 5.14 in columns. Green therefore covers
  // column 4, which was blue before, as well as column 5.
  EXPECT_EQ(Shown(),
            "1048576\n262144\n4096\n2 erasable blocks\n"
            "black 0 | blue 1-3 | green 4-5 | pale 6-500\n"
            "Free Space: 1037822 sectors (506.75 MB)\n"
            "FAT filesystem image is in sectors 512...10753 (address 0x00040000...0x00540200)");

  // A recomputation with the file still listed counts its data as used, in blue.
  showing_.Recalc(settings_, list_, layout_);
  EXPECT_EQ(BarRuns(bar_.Shown()), "black 0 | blue 1-5 | pale 6-500");
  EXPECT_EQ(Text(freeSpace_), "Free Space: 1037822 sectors (506.75 MB)");
}

TEST_F(LayoutDisplayCommaTest, ShowsMegabytesWithTheLocaleSeparator) {
  showing_.Recalc(settings_, list_, layout_);
  EXPECT_EQ(Text(freeSpace_), "Free Space: 1039870 sectors (507,75 MB)");
  // Adding a file refreshes the text by another path than a recomputation, and the comma must
  // appear on both.
  ASSERT_TRUE(showing_.Add(MakeFile("one.ogg", 2048 * 512), list_, layout_));
  EXPECT_EQ(Text(freeSpace_), "Free Space: 1037822 sectors (506,75 MB)");
}

TEST_F(LayoutDisplayTest, RefusedFileChangesNothing) {
  settings_.sizeIndex = 14;  // 8 MBytes: 15742 sectors free, too few for the file
  Recalc();
  const std::string before = Shown();
  // LayoutShowing::Add redraws only when the list's count changes, so a refusal must leave the
  // count as it was.
  EXPECT_FALSE(showing_.Add(MakeFile("big.ogg", 16384 * 512), list_, layout_));
  EXPECT_EQ(Shown(), before);
}

TEST_F(LayoutDisplayTest, ShowsTheSpiPlayerPreset) {
  ApplySpiPlayerPreset(settings_);
  Recalc();
  EXPECT_EQ(Shown(),
            "32768\n32768\n4096\n2 erasable blocks\n"
            "black 0 | blue 1-4 | pale 5-500\n"
            "Free Space: 32478 sectors (15.86 MB)\n"
            "FAT filesystem image is in sectors 32...289 (address 0x00004000...0x00024200)");
}

TEST_F(LayoutDisplayTest, ForcedStartOfZeroLeavesNoBootArea) {
  ForceStart("0");
  Recalc();
  // The boot span is empty, so blue begins at column 0. The 8194 used sectors come to about 3.91
  // columns and end in column 3.
  EXPECT_EQ(BarRuns(bar_.Shown()), "blue 0-3 | pale 4-500");
  EXPECT_EQ(Text(fatRange_),
            "FAT filesystem image is in sectors 0...8193 (address 0x00000000...0x00400200)");
}

TEST_F(LayoutDisplayTest, UsedAreaToHalfTheDeviceEndsAtColumn250) {
  Recalc(1, 1048576 / 2 - 8706);  // one listed file filling the volume to sector 524288
  // Checks the premise first: if the volume did not end at the half, the bar below would prove
  // nothing.
  ASSERT_EQ(layout_.nextFreeSector, 1048576 / 2);
  EXPECT_EQ(BarRuns(bar_.Shown()), "black 0 | blue 1-250 | pale 251-500");
}

TEST_F(LayoutDisplayTest, FullDeviceIsBlueToTheEnd) {
  Recalc(1, 1048576 - 8706);
  ASSERT_EQ(layout_.nextFreeSector, 1048576);
  EXPECT_EQ(BarRuns(bar_.Shown()), "black 0 | blue 1-500");
  EXPECT_EQ(Text(freeSpace_), "Free Space: 0 sectors (0.00 MB)");
}

TEST_F(LayoutDisplayTest, SmallestDeviceIsAllBootAreaAndOverfull) {
  settings_.sizeIndex = 0;
  settings_.blockIndex = 0;
  settings_.pageKind = PageKind::small;
  Recalc();
  // The volume starts at sector 32 of a device with one sector, so the black span is cut at the
  // bar's end. The first free sector is 35, and 1 - 35 gives -34.
  EXPECT_EQ(Shown(),
            "1\n1\n1\n2 erasable blocks\n"
            "black 0-500\n"
            "Free Space: -34 sectors (-0.02 MB)\n"
            "FAT filesystem image is in sectors 32...34 (address 0x00004000...0x00004400)");
}

TEST_F(LayoutDisplayTest, ForcedStartBeyondTheDeviceIsBlackToTheEnd) {
  ForceStart("2000000");
  Recalc();
  EXPECT_EQ(BarRuns(bar_.Shown()), "black 0-500");
  // The first free sector is 2000000 + 8194 = 2008194, and 1048576 - 2008194 gives -959618.
  EXPECT_EQ(Text(freeSpace_), "Free Space: -959618 sectors (-468.56 MB)");
}

TEST_F(LayoutDisplayTest, FailedStartTextRefreshesOnlyTheDeviceFigures) {
  Recalc();
  ASSERT_TRUE(showing_.Add(MakeFile("one.ogg", 2048 * 512), list_, layout_));
  // The added file leaves green in the bar, which a redraw after a recomputation would turn blue.
  const std::string bar = BarRuns(bar_.Shown());
  const std::string freeSpace = Text(freeSpace_);
  const std::string fatRange = Text(fatRange_);

  settings_.sizeIndex = 15;
  // The trailing space makes the text no valid integer.
  ForceStart("40 ");
  EXPECT_THROW(showing_.Recalc(settings_, list_, layout_), ConversionError);
  // The new size shows although the call threw, because LayoutShowing refreshes the device figures
  // before it rethrows.
  EXPECT_EQ(Text(sectors_), "32768");
  EXPECT_EQ(BarRuns(bar_.Shown()), bar);
  EXPECT_EQ(Text(freeSpace_), freeSpace);
  EXPECT_EQ(Text(fatRange_), fatRange);
}

}  // namespace
}  // namespace imagegen
