// The status line after a write: the three files made, and what went into the image.
#include "model/image_files.h"
#include "ui/main_window.h"

namespace imagegen::ui {

namespace {

// The name after the last folder separator; the files beside the image need no folder.
std::string NameInFolder(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string ImageWrittenText(const std::string& imagePath, const ImagePlan& plan,
                             const std::string& firmwareTraced) {
  int64_t bytes = 0;
  for (const PlannedFile& file : plan.files) bytes += file.bytes;
  const size_t files = plan.files.size();
  return "Wrote " + imagePath + ", " + NameInFolder(ReportPath(imagePath)) + " and " +
         NameInFolder(SparePath(imagePath)) + ": " + std::to_string(files) +
         (files == 1 ? " file, " : " files, ") + std::to_string(bytes) + " bytes" +
         (firmwareTraced.empty() ? "" : ", with the player firmware " + firmwareTraced);
}

}  // namespace

void MainWindow::CopyStatusLineClick() { platform_.SetClipboardText(statusLine->Text()); }

void MainWindow::ShowImageWritten(const std::string& imagePath, const ImagePlan& plan) {
  burnRoom_->ImageWritten(imagePath);  // what the burn window offers next
  statusShowsSongs_ = false;  // what the write says stays when the list is emptied
  statusLine->SetText(ImageWrittenText(platform_.ShownPath(imagePath), plan,
                                       plan.firmware ? plan.firmware->Traced() : std::string()));
}

}  // namespace imagegen::ui
