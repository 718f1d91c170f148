// What the core shows through the window while it works.
#include <QFile>

#include "ui/unit1.h"

namespace imagegen::ui {

namespace {

// Painting after every one of ten thousand files would slow adding them down; the window is
// brought up to date at most this often while long work runs.
constexpr qint64 kRepaintMilliseconds = 50;

}  // namespace

void TForm1::ShowDeviceFigures(const DeviceLayout& layout) {
  pendingDisplay_.DeviceFigures(layout);
}
void TForm1::ShowUsageBar(const DeviceLayout& layout) { pendingDisplay_.UsageBar(layout); }
void TForm1::ShowFreeSpaceTexts(const DeviceLayout& layout) {
  pendingDisplay_.FreeSpaceTexts(layout);
}

void TForm1::ShowFileAdded(const DeviceLayout& layout) {
  pendingDisplay_.FileAdded(layout);
  RepaintThrottled();
}

void TForm1::FlushDisplay() {
  ShowImageListLines();
  pendingDisplay_.Flush(*layoutView_);
}

// ListBox1 shows the image list's lines; entries are only ever appended or all removed.
void TForm1::ShowImageListLines() { ListBox1->ShowLines(imageList_.count()); }

void TForm1::ShowMessage(const std::string& text) {
  FlushDisplay();  // the window behind the message shows where the work stopped
  dialogs_.ShowMessage(application_.Title(), text);
}

void TForm1::SetApplicationTitle(const std::string& title) { application_.SetTitle(title); }

void TForm1::SetProgressText(const std::string& text) {
  Label12->setText(QString::fromStdString(text));
}

void TForm1::RepaintNow() { RepaintThrottled(); }

void TForm1::ClearFileInformation() {
  Label12->setText(QString());
  Label13->setText(QString());
}

void TForm1::ShowByteProgress(ProgressPhase, int64_t, int64_t) { RepaintThrottled(); }

void TForm1::RepaintThrottled() {
  if (sinceRepaint_.isValid() && sinceRepaint_.elapsed() < kRepaintMilliseconds) {
    update();  // painted at the latest when the event loop runs again
    return;
  }
  FlushDisplay();
  repaint();
  sinceRepaint_.restart();
}

}  // namespace imagegen::ui
