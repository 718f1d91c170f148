// Undoing the last remove, move or clear of the image list, and the questions before Clear
// Image and Quit throw a long list away.
#include "ui/main_window.h"

namespace imagegen::ui {

namespace {

// A list longer than this is asked about before Clear Image or Quit loses it.
constexpr int kEntriesLostWithoutAsking = 10;

}  // namespace

void MainWindow::KeepForUndo() { undo_.Keep(imageList_); }

void MainWindow::UndoClick() {
  if (!undo_.Restore(imageList_)) return;
  ImageListChanged({});
}

bool MainWindow::LoseImageList(const std::string& question) {
  const int count = imageList_.count();
  if (count <= kEntriesLostWithoutAsking) return true;
  return dialogs_.AskYesNo(platform_.Title(),
                           question + " the image list of " + std::to_string(count) + " files?");
}

void MainWindow::ClearImageButtonClick() {
  if (!LoseImageList("Clear")) return;
  KeepForUndo();
  ClearImageClick();
}

}  // namespace imagegen::ui
