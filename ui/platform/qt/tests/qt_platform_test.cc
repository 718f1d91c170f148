// The parts of the Qt platform that need no window.
#include <gtest/gtest.h>

#include "ui/platform/qt/drive_folders.h"
#include "ui/platform/qt/qt_dialogs.h"

namespace imagegen::ui {
namespace {

TEST(DriveFolders, RemovableVolumeIsTheFirstMountUnderMedia) {
  // The mount table writes a space in a path as the octal escape \040, so the expected folder has
  // it decoded; of the two matching mounts, the earlier line wins.
  EXPECT_EQ(FirstRemovableVolume("/dev/sda1 / ext4 rw 0 0\n"
                                 "/dev/sdb1 /media/ann/MY\\040STICK vfat rw 0 0\n"
                                 "/dev/sdc1 /run/media/ann/CARD vfat rw 0 0\n"),
            "/media/ann/MY STICK");
  EXPECT_EQ(FirstRemovableVolume("/dev/sdc1 /run/media/ann/CARD vfat rw 0 0\n"),
            "/run/media/ann/CARD");
  // /mediadata shares only its leading letters with /media, so a bare prefix match would wrongly
  // take it; no match gives an empty string.
  EXPECT_EQ(FirstRemovableVolume("/dev/sda1 / ext4 rw 0 0\n/dev/sda2 /mediadata ext4 rw 0 0\n"),
            "");
  EXPECT_EQ(LinuxDriveFolder('C').path, "/");
  EXPECT_EQ(LinuxDriveFolder('C').toolTip, "Opens /");
}

TEST(QtDialogs, FilterTextBecomesAQtNameFilter) {
  EXPECT_EQ(QtNameFilter("Binary File (data area only)|*.img"),
            "Binary File (data area only) (*.img)");
  // Descriptions and patterns alternate between bars: semicolons within a pattern become spaces,
  // and ";;" separates the pairs, as Qt's file dialogs expect.
  EXPECT_EQ(QtNameFilter("Device Image or Dump|*.img;*.bin|All Files|*"),
            "Device Image or Dump (*.img *.bin);;All Files (*)");
}

}  // namespace
}  // namespace imagegen::ui
