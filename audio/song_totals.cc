/*
 * Sums songs one at a time into totals the caller keeps, then words the sum; a song that will not
 * play is counted but adds no time.
 */
#include "audio/song_totals.h"

namespace imagegen::audio {

void Count(const AudioFacts& facts, SongTotals& totals) {
  if (facts.plays()) {
    totals.playingMs += facts.playingMs;
    ++totals.playing;
  } else {
    ++totals.notPlaying;
  }
}

std::string PlayingTimeLine(const SongTotals& totals) {
  std::string line = "Playing time: " + PlayingTimeText(totals.playingMs) + " (" +
                     std::to_string(totals.playing) + (totals.playing == 1 ? " file)" : " files)");
  // Left out at zero, so a list that plays whole gets no second clause.
  if (totals.notPlaying > 0)
    line += "; " + std::to_string(totals.notPlaying) +
            (totals.notPlaying == 1 ? " file will not play" : " files will not play");
  return line;
}

}  // namespace imagegen::audio
