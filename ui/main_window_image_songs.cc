// The check after opening an image: every file of the image decoded to its end where it lies in
// the image, as the player will read it, so that the image list marks the ones that will not
// play and the status line counts them, as it does for files added from disk.
#include <algorithm>

#include "audio/file_source.h"
#include "check/file_in_image.h"
#include "check/image_check_files.h"
#include "check/image_dump.h"
#include "ui/main_window.h"

namespace imagegen::ui {

std::unordered_map<int64_t, audio::DecodeCheck> MainWindow::DecodeImageSongs(
    const std::string& path, const ImageCheck& check) {
  const FileBytes file(path);
  const ImageFileView view(file, check.spareDump ? ImageForm::spareDump : ImageForm::plain);
  // The file information line shows the count while the songs decode, then what it showed.
  const std::string shown = fileInfoLabel->Text();
  std::unordered_map<int64_t, audio::DecodeCheck> songs;
  const int count = int(check.files.size());
  for (int k = 0; k < count; ++k) {
    const CheckedFile& song = check.files[size_t(k)];
    SetProgressText("Decoding file " + std::to_string(k + 1) + "/" + std::to_string(count) + "  ");
    RepaintThrottled();
    FileInImage bytes(view.image(), song);
    songs[song.firstSector * kSectorBytes] =
        audio::DecodeToEnd(bytes, path + " (" + song.shortName + ")",
                           [this](int64_t, int64_t) { RepaintThrottled(); });
  }
  SetProgressText(shown);
  return songs;
}

}  // namespace imagegen::ui
