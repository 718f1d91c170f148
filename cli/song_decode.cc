#include "cli/song_decode.h"

#include <cstdio>

#include "audio/audio_facts.h"
#include "audio/song_list_decode.h"
#include "audio/song_totals.h"
#include "check/image_file_sources.h"
#include "cli/printing.h"

namespace imagegen::cli {

namespace {

// The decoding's bytes on the terminal's bar.
class DecodingBar : public ProgressSink {
 public:
  explicit DecodingBar(TerminalHooks& hooks) : hooks_(hooks) {}
  void Progress(ProgressPhase phase, int64_t done, int64_t total) override {
    hooks_.ShowByteProgress(phase, done, total);
  }

 private:
  TerminalHooks& hooks_;
};

}  // namespace

int DecodeImageSongs(const std::string& imagePath, const ImageCheck& check, TerminalHooks& hooks) {
  DecodingBar bar(hooks);
  const std::vector<audio::DecodeCheck> decoded =
      audio::DecodeSongList(ImageFileSources(imagePath, check), bar);
  audio::SongTotals totals;
  std::vector<std::string> faults;
  for (size_t k = 0; k < decoded.size(); ++k) {
    const audio::DecodeCheck& song = decoded[k];
    const std::string& name = check.files[k].shortName;
    if (song.plays) {
      totals.playingMs += song.decodedMs;
      ++totals.playing;
      continue;
    }
    ++totals.notPlaying;
    faults.push_back(song.decodedMs > 0
                         ? name + " stops at " + audio::PlayingTimeText(song.decodedMs) + ": " +
                               song.problem
                         : name + " does not play: " + song.problem);
  }
  hooks.EndProgress();
  for (const std::string& fault : faults) Print("DECODE: %s\n", fault.c_str());
  Print("%s\n", audio::PlayingTimeLine(totals).c_str());
  return totals.notPlaying;
}

}  // namespace imagegen::cli
