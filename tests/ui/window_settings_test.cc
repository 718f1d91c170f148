// The window at start and the events of the device settings.
#include <QMenuBar>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

TEST_F(WindowTest, StartsWithTheDefaultDeviceAndItsLayout) {
  TForm1& form = StartWindow();
  EXPECT_EQ(form.windowTitle(), "KT5428B/KT5428C Pre-Programmed Player Image File Generator");
  EXPECT_EQ(form.windowIconText(), "Image Generator");
  EXPECT_EQ(form.centralWidget()->size(), QSize(846, 494));
  EXPECT_EQ(form.minimumSize(), form.maximumSize());

  EXPECT_TRUE(form.isNand->isChecked());
  EXPECT_TRUE(form.bootFile->isChecked());
  EXPECT_EQ(form.ComboBox1->currentText(), "512 MBytes");
  EXPECT_EQ(form.ComboBox2->currentText(), "128 KBytes");
  EXPECT_EQ(form.ComboBox3->currentText(), "Large Page (2 K)");
  EXPECT_TRUE(form.ComboBox3->isEnabled());
  EXPECT_EQ(form.eNandTime->text(), "70");
  EXPECT_FALSE(form.Override16k->isChecked());
  EXPECT_EQ(form.ManualFatStartSector->text(), "32");
  EXPECT_EQ(form.imgfilename->text(), "myplayercode.img");
  EXPECT_EQ(form.Label12->text(), "Click on file to get file info");
  EXPECT_EQ(form.Label12->font().pixelSize(), 11);
  EXPECT_TRUE(form.Label12->font().bold());
  EXPECT_EQ(form.Label13->text(), "");
  EXPECT_FALSE(form.Label14->isEnabled());
  EXPECT_EQ(form.ListBox1->count(), 0);
  EXPECT_EQ(form.DirectoryListBox1->Directory(), QDir::currentPath());
  EXPECT_EQ(form.FileListBox1->Directory(), QDir::currentPath());
  EXPECT_TRUE(dialogs_.shown.empty());

  EXPECT_EQ(form.Layout().totalSectors, 1048576);
  EXPECT_EQ(form.Layout().diskStartSector, 512);
  EXPECT_EQ(form.Layout().nextFreeSector, 8706);
  EXPECT_EQ(form.Lsectors->text(), "1048576");
  EXPECT_EQ(form.Lpages->text(), "262144");
  EXPECT_EQ(form.Lblocks->text(), "4096");
  EXPECT_EQ(form.Lresblocks->text(), "2 erasable blocks");
  EXPECT_EQ(form.LFree->text(), "Free Space: 1039870 sectors (507.75 MB)");
  EXPECT_EQ(form.fatSectors->text(),
            "FAT filesystem image is in sectors 512...8705 (address 0x00040000...0x00440200)");

  // Where the layout displays sit in the client area.
  EXPECT_EQ(form.Image1->geometry(), QRect(335, 431, 501, 20));
  EXPECT_EQ(form.LFree->pos(), QPoint(335, 457));
  EXPECT_EQ(form.fatSectors->geometry().right() + 1, 833);
  EXPECT_EQ(form.fatSectors->y(), 262);
  EXPECT_EQ(form.Lsectors->geometry().right() + 1, 268);
}

TEST_F(WindowTest, SpiPlayerSelectsSpiMemoryAndItsPreset) {
  TForm1& form = StartWindow();
  Click(form.bootRP_SPI);
  EXPECT_TRUE(form.bootRP_SPI->isChecked());
  EXPECT_TRUE(form.isSPI->isChecked());
  EXPECT_FALSE(form.isNand->isChecked());
  EXPECT_FALSE(form.ComboBox3->isEnabled());
  EXPECT_EQ(form.ComboBox3->currentText(), "Small Page (512 B)");
  EXPECT_EQ(form.ComboBox2->currentText(), "4 KBytes");
  EXPECT_EQ(form.ComboBox1->currentText(), "16 MBytes");
  EXPECT_EQ(form.Layout().totalSectors, 32768);
  EXPECT_EQ(form.Layout().diskStartSector, 32);
  EXPECT_EQ(form.Layout().nextFreeSector, 290);
  EXPECT_EQ(form.Layout().freeSectors, 32478);
  EXPECT_EQ(form.Lpages->text(), "32768");
  EXPECT_EQ(form.LFree->text(), "Free Space: 32478 sectors (15.86 MB)");
  EXPECT_EQ(form.fatSectors->text(),
            "FAT filesystem image is in sectors 32...289 (address 0x00004000...0x00024200)");

  // The NAND player selects NAND memory and enables the page list at its entry, without a new
  // layout: a size set by the program alone stays out of the layout.
  form.ComboBox1->SetItemIndex(10);
  Click(form.bootRP_NAND);
  EXPECT_TRUE(form.isNand->isChecked());
  EXPECT_TRUE(form.ComboBox3->isEnabled());
  EXPECT_EQ(form.ComboBox3->currentText(), "Small Page (512 B)");
  EXPECT_EQ(form.Layout().totalSectors, 32768);
}

TEST_F(WindowTest, SpiMemoryWithLargePagesSwitchesToSmallPagesAtOnce) {
  TForm1& form = StartWindow();
  Click(form.isSPI);
  EXPECT_EQ(form.ComboBox3->currentText(), "Small Page (512 B)");
  EXPECT_FALSE(form.ComboBox3->isEnabled());
  EXPECT_EQ(form.Lpages->text(), "1048576");
  // Clicking the memory kind already selected changes nothing.
  form.ComboBox1->SetItemIndex(10);
  Click(form.isSPI);
  EXPECT_EQ(form.Layout().totalSectors, 1048576);
}

TEST_F(WindowTest, OnlyTheUsersPickInAChoiceListRecomputesTheLayout) {
  TForm1& form = StartWindow();
  form.ComboBox1->SetItemIndex(10);
  EXPECT_EQ(form.Layout().totalSectors, 1048576);
  form.ComboBox1->setFocus();
  QTest::keyClick(form.ComboBox1, Qt::Key_Down);
  EXPECT_EQ(form.ComboBox1->currentText(), "1 MByte");
  EXPECT_EQ(form.Layout().totalSectors, 2048);
}

TEST_F(WindowTest, ABadStartSectorEndsTheHandlerWithOneErrorBox) {
  TForm1& form = StartWindow();
  form.ManualFatStartSector->setText("abc");
  Click(form.Override16k);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].caption, "Image Generator");
  EXPECT_EQ(dialogs_.shown[0].text, "'abc' is not a valid integer value");

  // The SPI player's own steps stop when selecting SPI memory fails inside it.
  Click(form.bootRP_SPI);
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_TRUE(form.isSPI->isChecked());
  EXPECT_EQ(form.ComboBox2->currentText(), "128 KBytes");

  // The window keeps working once the text is mended.
  form.ManualFatStartSector->setText("64");
  Click(form.Override16k);
  Click(form.Override16k);
  EXPECT_EQ(dialogs_.shown.size(), 2u);
}

TEST_F(WindowTest, AboutAndQuit) {
  TForm1& form = StartWindow();
  form.show();
  form.About1->trigger();
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_FALSE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].caption, "Image Generator");
  EXPECT_EQ(dialogs_.shown[0].text.rfind("\rKT5428B Pre-Programmed Player Image Generator\r\r", 0),
            0u);
  form.Quit1->trigger();
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace imagegen::ui
