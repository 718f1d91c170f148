#include "cli/song_check.h"

#include <cstdio>

#include "cli/options.h"
#include "cli/printing.h"
#include "model/path_text.h"

namespace imagegen::cli {

SongTotals WarnOfSongsThatWillNotPlay(const std::vector<std::string>& paths, bool strict) {
  SongTotals totals;
  for (const std::string& path : paths) {
    const audio::AudioFacts facts = audio::ReadAudioFacts(path);
    audio::Count(facts, totals);
    if (facts.plays()) continue;
    std::fflush(stdout);  // after the lines before it, wherever both streams go
    PrintToErrorStream("%s%s %s; the player will not play it\n",
                       strict ? kErrorPrefix : "warning: ", PrintablePath(path).c_str(),
                       audio::WhyItWillNotPlay(facts).c_str());
  }
  return totals;
}

}  // namespace imagegen::cli
