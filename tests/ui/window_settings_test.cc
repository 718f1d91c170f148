// The window at start and the events of the device settings.
#include "tests/display/bar_runs.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

// The expected numbers all follow from the default choices, so changing one default moves many of
// them: size, block and page choices set the counts, the counts set where the FAT image starts,
// and that sets the free space, the address range and the bar's columns.
TEST_F(WindowTest, StartsWithTheDefaultDeviceAndItsLayout) {
  MainWindow& form = StartWindow();
  EXPECT_EQ(form.PlatformWindow().Caption(),
            "KT5428B/KT5428C Pre-Programmed Player Image File Generator");
  EXPECT_EQ(Title(), "Image Generator");
  EXPECT_EQ(form.PlatformWindow().ClientBounds(), (Rect{0, 0, 846, 494}));

  EXPECT_TRUE(Checked(Device().nandMemory));
  EXPECT_TRUE(Checked(Firmware().customBootCode));
  EXPECT_EQ(ChoiceText(Device().sizeChoice), "512 MBytes");
  EXPECT_EQ(ChoiceText(Device().blockSizeChoice), "128 KBytes");
  EXPECT_EQ(ChoiceText(Device().pageSizeChoice), "Large Page (2 K)");
  EXPECT_TRUE(Enabled(Device().pageSizeChoice));
  EXPECT_EQ(EditText(Device().accessTimeEdit), "70");
  // With the box unchecked, the 32 in the edit beside it does not take part: the layout below
  // starts the disk at sector 512.
  EXPECT_FALSE(Checked(Device().forceFatStart));
  EXPECT_EQ(EditText(Device().fatStartEdit), "32");
  EXPECT_EQ(EditText(Firmware().bootFileEdit), "myplayercode.img");
  EXPECT_EQ(Text(Browser().fileInfoLabel), "Click on file to get file info");
  EXPECT_EQ(Browser().fileInfoLabel->TextFont(), (Font{11, true}));
  EXPECT_EQ(Browser().fileSizeLabel->TextFont(), (Font{10, false}));
  EXPECT_EQ(Text(Browser().fileSizeLabel), "");
  EXPECT_FALSE(Enabled(form_->statusLine));
  EXPECT_EQ(form_->imageListBox->Count(), 0);
  EXPECT_EQ(Browser().folderList->Directory(), Folder());
  EXPECT_EQ(Browser().fileList->Directory(), Folder());
  EXPECT_TRUE(dialogs_.shown.empty());

  // 512 MBytes in sectors of 512 bytes. A 2 K page holds 4 sectors, giving 262144 pages, and a 128
  // KBytes block holds 256, giving 4096 blocks.
  EXPECT_EQ(form.Layout().totalSectors, 1048576);
  // The two reserved blocks of 256 sectors each come before the FAT image.
  EXPECT_EQ(form.Layout().diskStartSector, 512);
  EXPECT_EQ(form.Layout().nextFreeSector, 8706);
  EXPECT_EQ(Text(Device().sectorCount), "1048576");
  EXPECT_EQ(Text(Device().pageCount), "262144");
  EXPECT_EQ(Text(Device().blockCount), "4096");
  EXPECT_EQ(Text(Device().reservedBlocks), "2 erasable blocks");
  // 1048576 - 8706 sectors are left; at 2048 sectors to a megabyte that is 507.75.
  EXPECT_EQ(Text(form_->freeSpaceLabel), "Free Space: 1039870 sectors (507.75 MB)");
  // The range ends at the sector before nextFreeSector, and its second address is where that last
  // sector begins: 8705 * 512 = 0x00440200.
  EXPECT_EQ(Text(form_->fatRangeLabel),
            "FAT filesystem image is in sectors 512...8705 (address 0x00040000...0x00440200)");

  // Where the layout displays sit in the client area, and the bar they show.
  EXPECT_EQ(Find<Picture>("Image1").Bounds(), (Rect{335, 431, 501, 20}));
  const RgbBitmap bar = form_->usageBar->Shown();
  // A wrong width stops the test here, before column 500 is read below.
  ASSERT_EQ(bar.Width(), 501);
  // One column stands for about 2093 sectors. The 512 boot sectors fall in column 0, and sector
  // 8705 falls in column 4, which is blue though most of its sectors are free.
  EXPECT_EQ(bar.At(0, 19), (Rgb{0, 0, 0}));        // the boot area
  EXPECT_EQ(bar.At(4, 0), (Rgb{0, 0, 255}));       // boot sector, FAT and root directory
  EXPECT_EQ(bar.At(5, 10), (Rgb{239, 255, 239}));  // free
  EXPECT_EQ(bar.At(500, 19), (Rgb{239, 255, 239}));
  EXPECT_EQ(Find<Label>("LFree").Bounds().left, 335);
  EXPECT_EQ(Find<Label>("LFree").Bounds().top, 457);
  EXPECT_EQ(Find<Label>("fatSectors").Bounds().Right(), 833);
  EXPECT_EQ(Find<Label>("fatSectors").Bounds().top, 262);
  EXPECT_EQ(Find<Label>("Lsectors").Bounds().Right(), 268);
}

// The player's button alone must bring the memory kind, the three lists and the layout into step.
// The preset gives 32768 sectors, with the disk starting after 32 of them, which is four 4 KBytes
// blocks.
TEST_F(WindowTest, SpiPlayerSelectsSpiMemoryAndItsPreset) {
  MainWindow& form = StartWindow();
  Click(Firmware().spiPlayerBoot);
  EXPECT_TRUE(Checked(Firmware().spiPlayerBoot));
  EXPECT_TRUE(Checked(Device().spiMemory));
  EXPECT_FALSE(Checked(Device().nandMemory));
  EXPECT_FALSE(Enabled(Device().pageSizeChoice));
  EXPECT_EQ(ChoiceText(Device().pageSizeChoice), "Small Page (512 B)");
  EXPECT_EQ(ChoiceText(Device().blockSizeChoice), "4 KBytes");
  EXPECT_EQ(ChoiceText(Device().sizeChoice), "16 MBytes");
  EXPECT_EQ(form.Layout().totalSectors, 32768);
  EXPECT_EQ(form.Layout().diskStartSector, 32);
  EXPECT_EQ(form.Layout().nextFreeSector, 290);
  EXPECT_EQ(form.Layout().freeSectors, 32478);
  EXPECT_EQ(Text(Device().pageCount), "32768");
  EXPECT_EQ(Text(form_->freeSpaceLabel), "Free Space: 32478 sectors (15.86 MB)");
  EXPECT_EQ(Text(form_->fatRangeLabel),
            "FAT filesystem image is in sectors 32...289 (address 0x00004000...0x00024200)");

  // The NAND player selects NAND memory and enables the page list at its entry, without a new
  // layout: a size set by the program alone stays out of the layout.
  Device().sizeChoice->SetItemIndex(10);
  Click(Firmware().nandPlayerBoot);
  EXPECT_TRUE(Checked(Device().nandMemory));
  EXPECT_TRUE(Enabled(Device().pageSizeChoice));
  EXPECT_EQ(ChoiceText(Device().pageSizeChoice), "Small Page (512 B)");
  // Still the SPI layout's total, although the size list was moved before the click.
  EXPECT_EQ(form.Layout().totalSectors, 32768);
}

// The whole usage bar, column by column, as every platform shows it: the SPI player with four
// songs, as in the pictures of the README.
TEST_F(WindowTest, UsageBarOfTheSpiPlayerWithFourSongs) {
  MakeFile("01 Welcome.ogg", 400 * 512);
  MakeFile("02 Menu music.ogg", 1048576);
  MakeFile("03 Battery low.ogg", 300 * 512);
  MakeFile("04 Goodbye.ogg", 669 * 512);
  StartWindow();
  Click(Firmware().spiPlayerBoot);
  Click(Browser().addAllButton);
  // The songs take 400 + 2048 + 300 + 669 = 3417 sectors from sector 290 on, so they end near
  // 3707; at about 65 sectors a column that is column 56. Column 4 holds both the FAT image's end
  // and the first song's start, and shows green.
  EXPECT_EQ(BarRuns(form_->usageBar->Shown()), "black 0 | blue 1-3 | green 4-56 | pale 57-500");
}

TEST_F(WindowTest, SpiMemoryWithLargePagesSwitchesToSmallPagesAtOnce) {
  MainWindow& form = StartWindow();
  Click(Device().spiMemory);
  EXPECT_EQ(ChoiceText(Device().pageSizeChoice), "Small Page (512 B)");
  EXPECT_FALSE(Enabled(Device().pageSizeChoice));
  // The size is still 512 MBytes, but a page is now one sector, so the page count equals the
  // sector count.
  EXPECT_EQ(Text(Device().pageCount), "1048576");
  // Clicking the memory kind already selected changes nothing.
  Device().sizeChoice->SetItemIndex(10);
  Click(Device().spiMemory);
  // The size list was moved just before the click, so a recomputed layout would show here as
  // another total.
  EXPECT_EQ(form.Layout().totalSectors, 1048576);
}

TEST_F(WindowTest, OnlyTheUsersPickInAChoiceListRecomputesTheLayout) {
  MainWindow& form = StartWindow();
  Device().sizeChoice->SetItemIndex(10);
  EXPECT_EQ(form.Layout().totalSectors, 1048576);
  // Unlike SetItemIndex, Choose acts as the user's pick and runs the list's handler: 1 MByte gives
  // 2048 sectors.
  Choose(Device().sizeChoice, 11);
  EXPECT_EQ(ChoiceText(Device().sizeChoice), "1 MByte");
  EXPECT_EQ(form.Layout().totalSectors, 2048);
}

TEST_F(WindowTest, ABadStartSectorEndsTheHandlerWithOneErrorBox) {
  StartWindow();
  Type(Device().fatStartEdit, "abc");
  Click(Device().forceFatStart);
  // Typing the bad text and clicking the box have together given one message. The assertion also
  // guards the indexing of shown below.
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].caption, "Image Generator");
  EXPECT_EQ(dialogs_.shown[0].text, "'abc' is not a valid integer value");

  // The SPI player's own steps stop when selecting SPI memory fails inside it.
  Click(Firmware().spiPlayerBoot);
  // The count includes the first box, so this click added exactly one.
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_TRUE(Checked(Device().spiMemory));
  // The memory kind has changed, but the block size is still the default: the preset's 4 KBytes
  // was not reached.
  EXPECT_EQ(ChoiceText(Device().blockSizeChoice), "128 KBytes");

  // The window keeps working once the text is mended.
  Type(Device().fatStartEdit, "64");
  // Two clicks take the box through both of its states, so the mended text is used in one of them
  // whichever state the failed click left. The count staying at 2 means neither click gave an
  // error.
  Click(Device().forceFatStart);
  Click(Device().forceFatStart);
  EXPECT_EQ(dialogs_.shown.size(), 2u);
}

TEST_F(WindowTest, AboutAndQuit) {
  MainWindow& form = StartWindow();
  // Shown explicitly, so that the check after Quit cannot pass merely because the window was never
  // visible.
  form.PlatformWindow().Show();
  Click(form_->aboutItem);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_FALSE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].caption, "Image Generator");
  // Searching backwards from position 0 can match only at the very start, so 0 means that the text
  // begins with this heading; whatever follows it is not checked.
  EXPECT_EQ(dialogs_.shown[0].text.rfind("\rKT5428B Pre-Programmed Player Image Generator\r\r", 0),
            0u);
  Click(form_->quitItem);
  // Quit hides the window but leaves the object alive in the fixture, so form can still be asked.
  EXPECT_FALSE(form.PlatformWindow().Visible());
}

}  // namespace
}  // namespace imagegen::ui
