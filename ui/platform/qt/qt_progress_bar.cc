#include "ui/platform/qt/qt_progress_bar.h"

namespace imagegen::ui {

QtProgressBar::QtProgressBar(QWidget* parent, const ControlPlace& place)
    : QtControl(parent, place) {
  setRange(0, 1000);
  setValue(0);
  setTextVisible(false);  // the bold line beside it says what is being done
  hide();
}

void QtProgressBar::ShowProgress(int64_t done, int64_t total) {
  const int filled = FilledThousandths(done, total);
  // Called for every block written: the bar repaints only when it has grown.
  if (filled != value()) setValue(filled);
  if (isHidden()) show();
}

}  // namespace imagegen::ui
