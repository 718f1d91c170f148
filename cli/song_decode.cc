#include "cli/song_decode.h"

#include <cstdio>

#include "audio/audio_facts.h"
#include "audio/decode_check.h"
#include "audio/file_source.h"
#include "check/file_in_image.h"
#include "check/image_check_files.h"
#include "check/image_dump.h"
#include "cli/printing.h"
#include "cli/song_check.h"

namespace imagegen::cli {

int DecodeImageSongs(const std::string& imagePath, const ImageCheck& check,
                     TerminalProgress& terminal) {
  const FileBytes file(imagePath);
  const ImageFileView view(file, check.spareDump ? ImageForm::spareDump : ImageForm::plain);
  int64_t total = 0, done = 0;
  for (const CheckedFile& f : check.files) total += f.size;
  audio::SongTotals totals;
  std::vector<std::string> faults;
  for (const CheckedFile& f : check.files) {
    FileInImage song(view.image(), f);
    const audio::DecodeCheck decoded =
        audio::DecodeToEnd(song, imagePath + " (" + f.shortName + ")", [&](int64_t read, int64_t) {
          terminal.Progress(ProgressPhase::decoding, done + read, total);
        });
    done += f.size;
    terminal.Progress(ProgressPhase::decoding, done, total);
    if (decoded.plays) {
      totals.playingMs += decoded.decodedMs;
      ++totals.playing;
      continue;
    }
    ++totals.notPlaying;
    faults.push_back(decoded.decodedMs > 0
                         ? f.shortName + " stops at " + audio::PlayingTimeText(decoded.decodedMs) +
                               ": " + decoded.problem
                         : f.shortName + " does not play: " + decoded.problem);
  }
  terminal.EndProgress();
  for (const std::string& fault : faults) Print("DECODE: %s\n", fault.c_str());
  Print("%s\n", audio::PlayingTimeLine(totals).c_str());
  return totals.notPlaying;
}

}  // namespace imagegen::cli
