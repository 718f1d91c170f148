// The songs of a write or of info, as the player will take them: what each file is, a word for
// each that it will not play, and the playing time of those it will.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/audio_facts.h"

namespace imagegen::cli {

struct SongTotals {
  int64_t playingMs = 0;
  int playing = 0;     // files that play
  int notPlaying = 0;  // files that do not
};

// Adds facts to the totals.
void Count(const audio::AudioFacts& facts, SongTotals& totals);

// "Playing time: 3:05.250 (12 files); 2 files will not play".
std::string PlayingTimeLine(const SongTotals& totals);

// Reads what each path is and says, on standard error, "warning: PATH is not Ogg Vorbis (it
// looks like MP3); the player will not play it" for each file that will not play; with strict,
// "error: ..." in place of "warning: ...". Returns the totals.
SongTotals WarnOfSongsThatWillNotPlay(const std::vector<std::string>& paths, bool strict);

}  // namespace imagegen::cli
