/*
 * Decodes the songs of a checked image, sorts them into playing and not playing, and prints a line
 * for each fault and then the playing time. Results are matched to check.files by index, so both
 * must keep one order.
 */
#include "cli/song_decode.h"

#include <cstdio>

#include "audio/audio_facts.h"
#include "audio/song_list_decode.h"
#include "audio/song_totals.h"
#include "check/image_file_sources.h"
#include "cli/printing.h"

namespace imagegen::cli {

int DecodeImageSongs(const std::string& imagePath, const ImageCheck& check, TerminalProgress& terminal) {
  const std::vector<audio::DecodeCheck> decoded =
      audio::DecodeSongList(ImageFileSources(imagePath, check), terminal);
  audio::SongTotals totals;
  // Held until the progress line has ended, so that no fault is printed into the bar.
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
    // Time above 0 means that the song began and broke off; that part is not added to the playing
    // time.
    faults.push_back(song.decodedMs > 0
                         ? name + " stops at " + audio::PlayingTimeText(song.decodedMs) + ": " +
                               song.problem
                         : name + " does not play: " + song.problem);
  }
  terminal.EndProgress();
  for (const std::string& fault : faults) Print("DECODE: %s\n", fault.c_str());
  Print("%s\n", audio::PlayingTimeLine(totals).c_str());
  return totals.notPlaying;
}

}  // namespace imagegen::cli
