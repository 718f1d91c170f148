// Undoing the last remove, move or clear of the image list, the question before Clear Image
// throws a long list away, and the offer to save a changed list before the window closes.
#include "ui/main_window.h"

namespace imagegen::ui {

namespace {

// A list longer than this is asked about before Clear Image loses it.
constexpr int kEntriesLostWithoutAsking = 10;

}  // namespace

void MainWindow::KeepForUndo() { undo_.Keep(imageList_, {openedImageNote_, imageSongs_}); }

void MainWindow::UndoClick() {
  // The list comes back with what was shown of it: an image opened since has its own note and
  // songs, which the kept list's files do not have.
  ListFigures figures;
  if (!undo_.Restore(imageList_, figures)) return;
  openedImageNote_ = std::move(figures.openedImageNote);
  imageSongs_ = std::move(figures.imageSongs);
  ImageListChanged({});
}

bool MainWindow::LoseImageList(const std::string& question) {
  const int count = imageList_.count();
  if (count <= kEntriesLostWithoutAsking) return true;
  return dialogs_.AskYesNo(platform_.Title(),
                           question + " the image list of " + std::to_string(count) + " files?");
}

bool MainWindow::MayClose() {
  if (writing_->Writing()) {
    writing_->CancelWriteClick();
    return false;
  }
  if (!listFiles_->ChangedSinceSaved()) return true;
  const int count = imageList_.count();
  const int answer = dialogs_.AskChoice(platform_.Title(),
                                        "Save the image list of " + std::to_string(count) +
                                            (count == 1 ? " file" : " files") + " before closing?",
                                        {"Save", "Don't Save", "Cancel"}, 2);
  if (answer != 0) return answer == 1;
  listFiles_->SaveImageListClick();
  return !listFiles_->ChangedSinceSaved();  // a cancelled save dialog keeps the window open
}

void MainWindow::ClearImageButtonClick() {
  if (!LoseImageList("Clear")) return;
  KeepForUndo();
  ClearImageClick();
}

}  // namespace imagegen::ui
