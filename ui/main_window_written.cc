// Before and after a write: what is checked and asked before the image is named, and the status
// line after it: the three files made, and what went into the image.
#include "model/image_files.h"
#include "model/output_file.h"
#include "ui/main_window.h"
#include "ui/progress_texts.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

std::string ImageWrittenText(const std::string& imagePath, const ImagePlan& plan,
                             const std::string& firmwareTraced) {
  int64_t bytes = 0;
  for (const PlannedFile& file : plan.files) bytes += file.bytes;
  const size_t files = plan.files.size();
  // The files beside the image need no folder.
  return "Wrote " + imagePath + ", " + NameOf(ReportPath(imagePath)) + " and " +
         NameOf(SparePath(imagePath)) + ": " + std::to_string(files) +
         (files == 1 ? " file, " : " files, ") + std::to_string(bytes) + " bytes" +
         (firmwareTraced.empty() ? "" : ", with the player firmware " + firmwareTraced);
}

}  // namespace

void MainWindow::ShowFirmwareUsed(const std::string& imagePath,
                                  const std::optional<PlayerFirmware>& used) {
  statusShowsSongs_ = false;  // what the write says stays when the list is emptied
  statusLine->SetText(used ? "Wrote " + platform_.ShownPath(imagePath) +
                                 " with the player firmware " + used->Traced()
                           : std::string(kStatusLine));
}

bool MainWindow::ReadyToWrite() {
  // No image name is asked for an image that cannot be made.
  FirmwareForWrite(CurrentSettings(), kFirmwareHintWindow);
  if (!firmware_->WriteWithoutMissingBootCode()) return false;
  NoticeChangedSongs();
  return WriteSongsThatWillNotPlay();
}

std::unique_ptr<WorkProgress> MainWindow::ShowWorkProgress() {
  return std::make_unique<WorkProgress>(*browser_->progressBar, workProgress_);
}

void MainWindow::ImageWritten(const std::string& path, const ImagePlan& plan) {
  ShowFirmwareUsed(path, plan.firmware);
  ShowImageWritten(path, plan);
  // The new image and its report show in the file list when they went into its folder.
  browser_->fileList->Reread();
  // Undo brings back the list just written.
  KeepForUndo();
  ClearImageClick();
  SetApplicationTitle(kApplicationTitle);
}

void MainWindow::CopyStatusLineClick() { platform_.SetClipboardText(statusLine->Text()); }

void MainWindow::ShowImageWritten(const std::string& imagePath, const ImagePlan& plan) {
  burnRoom_->ImageWritten(imagePath);  // what the burn window offers next
  statusShowsSongs_ = false;           // what the write says stays when the list is emptied
  statusLine->SetText(ImageWrittenText(platform_.ShownPath(imagePath), plan,
                                       plan.firmware ? plan.firmware->Traced() : std::string()));
}

}  // namespace imagegen::ui
