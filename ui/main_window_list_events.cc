// The window's events that shape the image list: removing and moving entries, dropping files
// and folders onto it, and the list that an opened image or list file gives.
#include <cctype>

#include "check/image_settings.h"
#include "model/directory_listing.h"
#include "model/image_list_edit.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "ui/main_window.h"

namespace imagegen::ui {

void MainWindow::ImageListChanged(const std::vector<int>& selection) {
  RecalcLayout();
  imageListBox->ShowLinesAnew(imageList_.count());
  imageListBox->SelectRows(selection);
}

bool MainWindow::LineMarked(int row) { return ImageListLineNote(row).marked; }

std::vector<int> MainWindow::ChosenLines() { return imageListBox->SelectedRows(); }

PlacedSongs MainWindow::PlaceSongs(const std::vector<LineReplacement>& replacements,
                                   const std::vector<std::string>& appended) {
  const bool changes = !replacements.empty() || !appended.empty();
  if (changes) KeepForUndo();
  const PlacedSongs placed =
      PlaceConvertedSongs(imageList_, layout_, CurrentSettings(), replacements, appended);
  ShowLayout();
  if (changes) browser_->ClearFileInformation();
  ImageListChanged(placed.rows);
  return placed;
}

void MainWindow::RemoveFromImageClick() {
  const std::vector<int> rows = imageListBox->SelectedRows();
  if (rows.empty()) return;
  KeepForUndo();
  RemoveEntries(imageList_, rows);
  // The entry that took the first removed one's place is selected, so that Delete goes on.
  const int next = std::min(rows.front(), imageList_.count() - 1);
  ImageListChanged(next >= 0 ? std::vector<int>{next} : std::vector<int>{});
}

void MainWindow::MoveUpClick() {
  KeepForUndo();
  ImageListChanged(MoveEntriesUp(imageList_, imageListBox->SelectedRows()));
}

void MainWindow::MoveDownClick() {
  KeepForUndo();
  ImageListChanged(MoveEntriesDown(imageList_, imageListBox->SelectedRows()));
}

void MainWindow::ImageListKeyDown(ListKey key) {
  switch (key) {
    case ListKey::remove:
      return RemoveFromImageClick();
    case ListKey::moveUp:
      return MoveUpClick();
    case ListKey::moveDown:
      return MoveDownClick();
  }
}

void MainWindow::ImageListDragRows(int target) {
  KeepForUndo();
  ImageListChanged(MoveEntriesTo(imageList_, imageListBox->SelectedRows(), target));
}

void MainWindow::ImageListDropPaths(const std::vector<std::string>& paths) {
  // In the order dropped; a folder adds its files as Add All does. The first file refused
  // ends the drop, as it ends Add All, and files listed already are asked about once for all.
  std::vector<std::string> files;
  for (const std::string& shown : paths) {
    const std::string path = platform_.LocalPath(shown);
    if (KindOfFile(path) != FileKind::directory) {
      files.push_back(path);
      continue;
    }
    for (const std::string& name : ListImageFiles(path)) files.push_back(os::JoinPath(path, name));
  }
  AddFilesOfFolder("", files);  // full paths: no folder before them
}

void MainWindow::TakeOpenedList(const DeviceSettings& settings, ImageList& list) {
  opening_->CancelOpeningClick();  // an image still opening gives way to the list
  ShowSettings(settings);
  openedImageNote_.clear();
  imageList_ = std::move(list);
  ImageListChanged({});
}

void MainWindow::TakeOpenedImage(OpenedImage& opened, ImageSongs& songs) {
  if (opened.settingsFound) ShowSettings(opened.settings);
  openedImageNote_ = opened.note;
  imageList_ = std::move(opened.list);
  imageSongs_ = std::move(songs);
  ImageListChanged({});
  listFiles_->TakeListAsSaved();  // the image holds them: nothing to lose
}

void MainWindow::OpenFile(const std::string& path) {
  runner_.Run([&] {
    // A device image or dump is known by its report or its volume, or by the names the image
    // dialog offers; anything else is taken for a list file, which says what is wrong with it.
    const std::string lower = [&] {
      std::string text = path;
      for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
      return text;
    }();
    const bool imageName = lower.ends_with(".img") || lower.ends_with(".bin");
    if (imageName || FindImageSettings(path, "").found())
      opening_->OpenImage(path);
    else
      listFiles_->OpenImageList(path);
  });
}

void MainWindow::ShowSettings(const DeviceSettings& settings) {
  struct HoldEvents {
    bool& held;
    explicit HoldEvents(bool& held) : held(held) { held = true; }
    ~HoldEvents() { held = false; }
  } hold(eventsHeld_);
  device_->ShowSettings(settings);
  firmware_->ShowSettings(settings);
}

}  // namespace imagegen::ui
