// The playing time of a list of songs, and how many of them the player will not play.
#pragma once

#include <cstdint>
#include <string>

#include "audio/audio_facts.h"

namespace imagegen::audio {

struct SongTotals {
  int64_t playingMs = 0;
  int playing = 0;     // files that play
  int notPlaying = 0;  // files that do not
};

// Adds facts to the totals.
void Count(const AudioFacts& facts, SongTotals& totals);

// "Playing time: 3:05.250 (12 files); 2 files will not play".
std::string PlayingTimeLine(const SongTotals& totals);

}  // namespace imagegen::audio
