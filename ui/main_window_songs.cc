// What the player will make of the files: the chosen file's kind and playing time beside its
// size, the image list's playing time in the status line, and one question before a write of
// files it will not play. The window's own texts stay as they are; this goes in places of its own.
#include <string>

#include "audio/song_totals.h"
#include "model/errors.h"
#include "ui/main_window.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

const audio::AudioFacts& MainWindow::SongFacts(const std::string& path) {
  const auto known = songFacts_.find(path);
  if (known != songFacts_.end()) return known->second;
  audio::AudioFacts facts;
  try {
    facts = audio::ReadAudioFacts(path);
  } catch (const FileError&) {
    // Not readable now: said as no song; adding or writing it names the failure.
  }
  return songFacts_.emplace(path, facts).first->second;
}

void MainWindow::ShowSongInfo(const std::string& path) {
  if (path.empty()) {
    songInfoLabel->SetText({});
    songInfoLabel->SetToolTip({});
    return;
  }
  const audio::AudioFacts& facts = SongFacts(path);
  if (facts.plays()) {
    songInfoLabel->SetText(std::string(audio::KindName(facts.kind)) + ", " +
                           audio::PlayingTimeText(facts.playingMs));
    songInfoLabel->SetToolTip({});
  } else {
    songInfoLabel->SetText(std::string("Will not play: ") + audio::KindName(facts.kind));
    songInfoLabel->SetToolTip("The player plays Ogg Vorbis files only; this file " +
                              audio::WhyItWillNotPlay(facts));
  }
}

audio::SongTotals MainWindow::ImageListSongs() {
  audio::SongTotals totals;
  for (int i = 0; i < imageList_.count(); ++i) {
    const ImageEntry& entry = imageList_.entry(i);
    // A file of an opened image was read from that image, which the check after opening it
    // looks at; it counts as it plays.
    if (!entry.inImage()) audio::Count(SongFacts(std::string(entry.path)), totals);
  }
  return totals;
}

void MainWindow::ShowSongTotals() {
  if (imageList_.count() == 0) {
    // The status line keeps what a write said of the image it wrote.
    if (statusShowsSongs_) statusLine->SetText(kStatusLine);
    statusShowsSongs_ = false;
    return;
  }
  statusLine->SetText(audio::PlayingTimeLine(ImageListSongs()) + SmallestDeviceText());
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
