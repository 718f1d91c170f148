// What the core shows through the window while it works.
#include "ui/main_window.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// Painting after every one of ten thousand files would slow adding them down; the window is
// brought up to date at most this often while long work runs.
constexpr std::chrono::milliseconds kRepaintInterval{100};

}  // namespace

void MainWindow::ShowDeviceFigures(const DeviceLayout& layout) {
  pendingDisplay_.DeviceFigures(layout);
}
void MainWindow::ShowUsageBar(const DeviceLayout& layout) {
  pendingDisplay_.UsageBar(layout);
  // The layout counts the listed files, so the bar draws them as adding them to a cleared list
  // leaves it: their span green over the blue of the boot sector and FAT.
  if (imageList_.count() > 0) pendingDisplay_.FileAdded(layout);
}
void MainWindow::ShowFreeSpaceTexts(const DeviceLayout& layout) {
  pendingDisplay_.FreeSpaceTexts(layout);
}

void MainWindow::ShowFileAdded(const DeviceLayout& layout) {
  pendingDisplay_.FileAdded(layout);
  if (workProgress_) workProgress_->FileDone();
  RepaintThrottled();
}

void MainWindow::FlushDisplay() {
  ShowImageListLines();
  ShowSongTotals();
  pendingDisplay_.Flush(*layoutDisplay_);
  // The version and notice of rights stay pale; what the line says of the user's work is read
  // in the normal colour.
  statusLine->SetEnabled(statusLine->Text() != kStatusLine);
}

// imageListBox shows the image list's lines as entries are appended or removed; a change of order
// shows them anew (ImageListChanged).
void MainWindow::ShowImageListLines() { imageListBox->ShowLines(imageList_.count()); }

void MainWindow::ShowMessage(const std::string& text) {
  if (!acceptedBootCodeMessage_.empty() && text == acceptedBootCodeMessage_) {
    acceptedBootCodeMessage_.clear();
    return;
  }
  FlushDisplay();  // the window behind the message shows where the work stopped
  dialogs_.ShowMessage(platform_.Title(), text);
}

void MainWindow::SetApplicationTitle(const std::string& title) { platform_.SetTitle(title); }

void MainWindow::SetProgressText(const std::string& text) { fileInfoLabel->SetText(text); }

void MainWindow::RepaintNow() { RepaintThrottled(); }

void MainWindow::ClearFileInformation() {
  fileInfoLabel->SetText({});
  fileSizeLabel->SetText({});
  ShowSongInfo({});
}

void MainWindow::ShowByteProgress(ProgressPhase, int64_t done, int64_t total) {
  if (workProgress_) workProgress_->BytesDone(done, total);
  RepaintThrottled();
}

void MainWindow::RepaintThrottled() {
  const auto now = std::chrono::steady_clock::now();
  if (lastRepaint_ && now - *lastRepaint_ < kRepaintInterval) {
    window_->PaintLater();  // painted at the latest when the event loop runs again
    return;
  }
  FlushDisplay();
  window_->PaintNow();
  lastRepaint_ = std::chrono::steady_clock::now();
}

}  // namespace imagegen::ui
