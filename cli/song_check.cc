#include "cli/song_check.h"

#include <cstdio>

#include "model/path_text.h"

namespace imagegen::cli {

void Count(const audio::AudioFacts& facts, SongTotals& totals) {
  if (facts.plays()) {
    totals.playingMs += facts.playingMs;
    ++totals.playing;
  } else {
    ++totals.notPlaying;
  }
}

std::string PlayingTimeLine(const SongTotals& totals) {
  std::string line = "Playing time: " + audio::PlayingTimeText(totals.playingMs) + " (" +
                     std::to_string(totals.playing) + (totals.playing == 1 ? " file)" : " files)");
  if (totals.notPlaying > 0)
    line += "; " + std::to_string(totals.notPlaying) +
            (totals.notPlaying == 1 ? " file will not play" : " files will not play");
  return line;
}

SongTotals WarnOfSongsThatWillNotPlay(const std::vector<std::string>& paths, bool strict) {
  SongTotals totals;
  for (const std::string& path : paths) {
    const audio::AudioFacts facts = audio::ReadAudioFacts(path);
    Count(facts, totals);
    if (facts.plays()) continue;
    std::fflush(stdout);  // after the lines before it, wherever both streams go
    std::fprintf(stderr, "%s: %s %s; the player will not play it\n", strict ? "error" : "warning",
                 PrintablePath(path).c_str(), audio::WhyItWillNotPlay(facts).c_str());
  }
  return totals;
}

}  // namespace imagegen::cli
