// The window's event handlers.
#include "model/errors.h"
#include "model/megabytes_text.h"
#include "model/source_file.h"
#include "model/user_settings.h"
#include "os/system_error.h"
#include "ui/display/layout_texts.h"
#include "ui/main_window.h"
#include "ui/recent_lists.h"
#include "ui/remembered_folders.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// "Size: 1.0M (2048 sectors) (fits to device)": the size in MB with one decimal and the
// locale's decimal separator.
std::string FileSizeText(int32_t sectors, int32_t freeSectors) {
  return "Size: " + MegabytesText(sectors, 1, LocaleDecimalSeparator()) + "M (" +
         std::to_string(sectors) + " sectors)" +
         (sectors <= freeSectors ? " (fits to device)" : " (does not fit to device)");
}

}  // namespace

DeviceSettings MainWindow::CurrentSettings() const {
  DeviceSettings settings;
  device_->ReadSettings(settings);
  firmware_->ReadSettings(settings);
  return settings;
}

void MainWindow::RecalcLayout() {
  try {
    imagegen::RecalcLayout(CurrentSettings(), imageList_, layout_);
  } catch (...) {
    // A forced start that is not a number: the device figures are new by then, and shown; the
    // rest of the display stays as it was.
    layoutDisplay_->ShowDeviceFigures(layout_);
    throw;
  }
  ShowLayout();
}

void MainWindow::FolderChange() {
  fileList->SetDirectory(folderList->Directory());
  // For File > Go to Last Folder in the next run; this run started in the working folder.
  RememberValues(kLastFolderSetting, {platform_.LocalPath(folderList->Directory())});
}

void MainWindow::AboutClick() { ShowMessage(kAboutText + std::string(FirmwareBuildText()) + "\r"); }

void MainWindow::AddAllClick() {
  // Held, not copied: a re-read of the folder while the work runs leaves these names as they are.
  const std::shared_ptr<const std::vector<std::string>> names = fileList->LocalNames();
  AddFilesOfFolder(platform_.LocalPath(folderList->Directory()), *names);
}

void MainWindow::OpenDrive(char letter) {
  const DriveFolder drive = platform_.Drive(letter);
  if (drive.path.empty())
    throw FileError("Drive not ready", std::string(1, letter) + ":\\", drive.notReadyReason,
                    os::SystemErrorFor(std::errc::no_such_device));
  folderList->SetDirectory(drive.path);
  runner_.RethrowPending();
}

void MainWindow::DriveCClick() { OpenDrive('C'); }
void MainWindow::DriveDClick() { OpenDrive('D'); }

void MainWindow::DriveEClick() {
  driveEButton->SetToolTip(platform_.Drive('E').toolTip);  // volumes come and go while it runs
  OpenDrive('E');
}

void MainWindow::FileDoubleClick() { AddChosenFilesClick(); }

void MainWindow::FileChange() {
  NoticeChangedSongs();
  const std::string path = fileList->FileName();
  if (!path.empty()) fileInfoLabel->SetText(path);
  const int32_t sectors = CountSectors(platform_.LocalPath(path), layout_);
  fileSizeLabel->SetText(sectors > 0 ? FileSizeText(sectors, layout_.freeSectors) : std::string());
  ShowSongInfo(path.empty() ? path : platform_.LocalPath(path));
}

void MainWindow::ClearImageClick() {
  imagegen::ClearImage(CurrentSettings(), imageList_, layout_);
  ShowLayout();
  ShowImageListLines();
}

void MainWindow::QuitClick() {
  if (MayClose()) window_->Close();
}

}  // namespace imagegen::ui
