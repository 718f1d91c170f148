// The songs of a write, as the player will take them: a word for each file that it will not play,
// and the playing time of those it will.
#pragma once

#include <string>
#include <vector>

#include "audio/song_totals.h"

namespace imagegen::cli {

using audio::SongTotals;

// Reads what each path is and says, on standard error, "warning: PATH is not Ogg Vorbis (it
// looks like MP3); the player will not play it" for each file that will not play; with strict,
// "error: ..." in place of "warning: ...". Returns the totals.
SongTotals WarnOfSongsThatWillNotPlay(const std::vector<std::string>& paths, bool strict);

}  // namespace imagegen::cli
