// Songs listed from disk that changed there after they were read (a new size or a new time):
// noticed before the window shows what it knows of them or writes them, so that their facts are
// read again and their lines measured again, rather than kept as they were when added.
#include "model/source_file.h"
#include "os/file.h"
#include "ui/main_window.h"

namespace imagegen::ui {

namespace {

// The size and time of the file at path; a file that cannot be looked at gives the empty stamp,
// which a later look that finds it differs from.
SongStamp StampOf(const std::string& path) {
  os::PathFacts facts;
  if (os::Inspect(path.c_str(), facts)) return {};
  return {facts.size, facts.modified};
}

}  // namespace

void MainWindow::KeepSongStamp(const std::string& path) { songStamps_[path] = StampOf(path); }

bool MainWindow::NoticeChangedSong(const std::string& path) {
  const auto kept = songStamps_.find(path);
  if (kept == songStamps_.end()) return false;
  const SongStamp now = StampOf(path);
  if (now == kept->second) return false;
  kept->second = now;
  songFacts_.erase(path);  // read again when next asked for
  return true;
}

void MainWindow::NoticeChangedSongs() {
  bool changed = false;
  for (int row = 0; row < imageList_.count(); ++row) {
    const ImageEntry& entry = imageList_.entry(row);
    if (!entry.inImage()) changed |= NoticeChangedSong(std::string(entry.path));
  }
  if (!changed) return;
  // Each line measured by its file's size now, and the list built afresh from them as adding
  // the files in this order counts them; a file gone keeps its line, and the write names it.
  ImageList list;
  list.SetSourceImage(imageList_.sourceImage());
  list.Reserve(imageList_.count());
  for (int row = 0; row < imageList_.count(); ++row) {
    const ImageEntry& entry = imageList_.entry(row);
    if (entry.inImage()) {
      list.AppendFromImage(entry.path, entry.imageOffset, entry.imageBytes);
      continue;
    }
    const auto stamp = songStamps_.find(std::string(entry.path));
    const bool measured = stamp != songStamps_.end() && stamp->second.bytes >= 0;
    list.Append(entry.path, measured ? SectorCountForBytes(stamp->second.bytes) : entry.sectors);
  }
  const std::vector<int> selection = imageListBox->SelectedRows();
  imageList_ = std::move(list);
  ImageListChanged(selection);
}

}  // namespace imagegen::ui
