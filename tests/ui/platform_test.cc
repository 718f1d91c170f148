// The platform pieces that need no window.
#include <gtest/gtest.h>

#include <stdexcept>

#include "ui/platform/drive_folders.h"
#include "ui/platform/event_runner.h"
#include "ui/platform/qt_dialogs.h"

namespace imagegen::ui {
namespace {

// Checks functions that turn one text into another, and the event runner, with a list in place of
// the error display. The mount tables are passed in as text, so the result does not depend on the
// machine's own drives; \040 in them is the octal escape for a space.
TEST(DriveFolders, RemovableVolumeIsTheFirstMountUnderMedia) {
  EXPECT_EQ(FirstRemovableVolume("/dev/sda1 / ext4 rw 0 0\n"
                                 "/dev/sdb1 /media/ann/MY\\040STICK vfat rw 0 0\n"
                                 "/dev/sdc1 /run/media/ann/CARD vfat rw 0 0\n"),
            "/media/ann/MY STICK");
  EXPECT_EQ(FirstRemovableVolume("/dev/sdc1 /run/media/ann/CARD vfat rw 0 0\n"),
            "/run/media/ann/CARD");
  // /mediadata merely begins with the same letters as /media, so it must not count.
  EXPECT_EQ(FirstRemovableVolume("/dev/sda1 / ext4 rw 0 0\n/dev/sda2 /mediadata ext4 rw 0 0\n"),
            "");
  EXPECT_EQ(DriveFolder('C'), "/");
}

TEST(EventRunner, ShowsTheErrorOfANestedHandlerOnceAndEndsTheOuterOne) {
  std::vector<std::string> shown;
  EventRunner runner([&](const std::string& text) { shown.push_back(text); });
  bool outerGoesOn = false;
  runner.Run([&] {
    runner.Run([] { throw std::runtime_error("Disk full"); });
    // The flag below stays false only if the inner handler's error leaves the outer one by this
    // line.
    runner.RethrowPending();
    outerGoesOn = true;
  });
  EXPECT_FALSE(outerGoesOn);
  EXPECT_EQ(shown, std::vector<std::string>{"Disk full"});
  // A later handler without an error must not show the old one again.
  runner.Run([] {});
  EXPECT_EQ(shown.size(), 1u);
}

TEST(QtDialogs, FilterTextBecomesAQtNameFilter) {
  EXPECT_EQ(QtNameFilter("Binary File (data area only)|*.img"),
            "Binary File (data area only) (*.img)");
}

}  // namespace
}  // namespace imagegen::ui
