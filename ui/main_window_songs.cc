// What the player will make of the files: the chosen file's kind and playing time beside its
// size, a mark on each image-list line it will not play with the reason as the line's tooltip,
// the image list's playing time in the status line, and one question before a write of files it
// will not play. The window's own texts stay as they are; this goes in places of its own.
#include <string>

#include "audio/song_totals.h"
#include "model/errors.h"
#include "ui/main_window.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

LineNote MainWindow::ImageListLineNote(int row) {
  if (row >= imageList_.count()) return {};
  const ImageEntry& entry = imageList_.entry(row);
  if (!entry.inImage()) {
    const audio::AudioFacts& facts = songs_.Facts(std::string(entry.path));
    if (facts.plays()) return {};
    // Where a damaged song stops, as for a song of an opened image.
    if (facts.kind == audio::AudioKind::damagedOggVorbis && facts.breakMs > 0)
      return {true, "The player stops this file at " + audio::PlayingTimeText(facts.breakMs) +
                        ": " + facts.damage};
    return {true, "The player will not play this file: it " + audio::WhyItWillNotPlay(facts)};
  }
  const auto decoded = imageSongs_.find(entry.imageOffset);
  if (decoded == imageSongs_.end() || decoded->second.plays) return {};
  const audio::DecodeCheck& song = decoded->second;
  if (song.decodedMs > 0)
    return {true, "The player stops this file at " + audio::PlayingTimeText(song.decodedMs) + ": " +
                      song.problem};
  return {true, "The player will not play this file: " + song.problem};
}

audio::SongTotals MainWindow::ImageListSongs() {
  audio::SongTotals totals;
  for (int i = 0; i < imageList_.count(); ++i) {
    const ImageEntry& entry = imageList_.entry(i);
    if (!entry.inImage()) {
      audio::Count(songs_.Facts(std::string(entry.path)), totals);
      continue;
    }
    // A file of the opened image counts as it decoded when the image was opened.
    const auto decoded = imageSongs_.find(entry.imageOffset);
    if (decoded == imageSongs_.end()) continue;
    if (decoded->second.plays) {
      totals.playingMs += decoded->second.decodedMs;
      ++totals.playing;
    } else {
      ++totals.notPlaying;
    }
  }
  return totals;
}

void MainWindow::ShowSongTotals() {
  if (imageList_.count() == 0) {
    openedImageNote_.clear();
    // The status line keeps what a write said of the image it wrote.
    if (statusShowsSongs_) statusLine->SetText(kStatusLine);
    statusShowsSongs_ = false;
    return;
  }
  const std::string songs = audio::PlayingTimeLine(ImageListSongs()) + SmallestDeviceText();
  statusLine->SetText(openedImageNote_.empty() ? songs : openedImageNote_ + "; " + songs);
  statusShowsSongs_ = true;
}

bool MainWindow::WriteSongsThatWillNotPlay() {
  const int notPlaying = ImageListSongs().notPlaying;
  if (notPlaying == 0) return true;
  return dialogs_.AskYesNo(
      platform_.Title(),
      std::to_string(notPlaying) +
          (notPlaying == 1 ? " file on the image is not Ogg Vorbis, or is damaged, and will not "
                             "play. Write anyway?"
                           : " files on the image are not Ogg Vorbis, or are damaged, and will "
                             "not play. Write anyway?"));
}

}  // namespace imagegen::ui
