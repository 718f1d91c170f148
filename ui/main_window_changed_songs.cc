// Songs listed from disk that changed there after they were read (a new size or a new time):
// noticed before the window shows what it knows of them or writes them, so that their facts are
// read again and their lines measured again, rather than kept as they were when added.
#include "model/source_file.h"
#include "ui/main_window.h"

namespace imagegen::ui {

void MainWindow::NoticeChangedSongs() {
  bool changed = false;
  for (int row = 0; row < imageList_.count(); ++row) {
    const ImageEntry& entry = imageList_.entry(row);
    if (!entry.inImage()) changed |= songs_.NoticeChanged(std::string(entry.path));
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
    const int64_t bytes = songs_.BytesWhenRead(std::string(entry.path));
    list.Append(entry.path, bytes >= 0 ? SectorCountForBytes(bytes) : entry.sectors);
  }
  const std::vector<int> selection = imageListBox->SelectedRows();
  imageList_ = std::move(list);
  ImageListChanged(selection);
}

}  // namespace imagegen::ui
