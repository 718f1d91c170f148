// How the window shows what the core answers, and how far its long work has come.
#include "ui/main_window.h"
#include "ui/progress_texts.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// Painting after every one of ten thousand files would slow adding them down; the window is
// brought up to date at most this often while long work runs.
constexpr std::chrono::milliseconds kRepaintInterval{100};

}  // namespace

void MainWindow::ShowLayout() {
  layoutDisplay_->ShowDeviceFigures(layout_);
  layoutDisplay_->ShowUsageBar(layout_);
  layoutDisplay_->ShowFreeSpaceTexts(layout_);
  // The layout counts the listed files, so the bar draws them as adding them to a cleared list
  // leaves it: their span green over the blue of the boot sector and FAT.
  if (imageList_.count() > 0) layoutDisplay_->ShowFileAdded(layout_);
  listSpaceStale_ = false;
}

void MainWindow::ShowListSpace() {
  layoutDisplay_->ShowFreeSpaceTexts(layout_);
  // The span of the files added so far covers that of every earlier file.
  layoutDisplay_->ShowFileAdded(layout_);
  listSpaceStale_ = false;
}

AddResult MainWindow::AddShowingSpace(bool names, const std::function<AddResult()>& add) {
  struct AfterAdding {
    MainWindow& window;
    bool names;
    int before;
    ~AfterAdding() {
      if (window.imageList_.count() != before) window.ShowListSpace();
      // Emptied after every attempt to add a file, taken or not.
      if (names) window.browser_->ClearFileInformation();
    }
  } after{*this, names, imageList_.count()};
  return add();
}

void MainWindow::FlushDisplay() {
  ShowImageListLines();
  ShowSongTotals();
  if (listSpaceStale_) ShowListSpace();
  // The version and notice of rights stay pale; what the line says of the user's work is read
  // in the normal colour.
  statusLine->SetEnabled(statusLine->Text() != kStatusLine);
}

// imageListBox shows the image list's lines as entries are appended or removed; a change of order
// shows them anew (ImageListChanged).
void MainWindow::ShowImageListLines() { imageListBox->ShowLines(imageList_.count()); }

void MainWindow::ShowMessage(const std::string& text) {
  FlushDisplay();  // the window behind the message shows where the work stopped
  dialogs_.ShowMessage(platform_.Title(), text);
}

void MainWindow::SetApplicationTitle(const std::string& title) { platform_.SetTitle(title); }

void MainWindow::SetProgressText(const std::string& text) {
  browser_->fileInfoLabel->SetText(text);
}

void MainWindow::Step(ProgressPhase phase, int item, int count) {
  const StepWords words = WordStep(phase, item, count, countingTitle_, progressText_);
  if (words.title) SetApplicationTitle(countingTitle_);
  if (words.line) SetProgressText(progressText_);
  if (words.repaint) RepaintThrottled();
}

void MainWindow::Progress(ProgressPhase phase, int64_t done, int64_t total) {
  if (phase == ProgressPhase::addingFiles) {
    SetAddingTitle(countingTitle_, done);
    SetApplicationTitle(countingTitle_);
    listSpaceStale_ = true;
    if (workProgress_) workProgress_->FileDone();
  } else if (workProgress_) {
    workProgress_->BytesDone(done, total);
  }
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
