// The songs of a write, as the player will take them: a word for each file that it will not play,
// and the playing time of those it will.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "audio/page_check.h"
#include "audio/song_totals.h"
#include "cli/terminal_progress.h"
#include "model/image_list.h"
#include "output/copied_bytes.h"

namespace imagegen::cli {

using audio::SongTotals;

// Reads what each path is and says, on standard error, "warning: PATH is not Ogg Vorbis (it
// looks like MP3); the player will not play it" for each file that will not play; with strict,
// "error: ..." in place of "warning: ...". Returns the totals. For a dry run, which copies
// nothing.
SongTotals WarnOfSongsThatWillNotPlay(const std::vector<std::string>& paths, bool strict);

// With strict, refuses a write (UserError) of notPlaying files that will not play, if any.
void RefuseSongsThatWillNotPlay(int notPlaying, bool strict);

// The same check riding on a write's copy of the listed files on disk, page by page as their
// bytes pass. The words come when every file is copied, before the outputs take their names;
// with strict, a file that will not play then stops the write (UserError), which leaves nothing
// under those names.
class SongCheckDuringCopy : public CopiedBytesObserver {
 public:
  SongCheckDuringCopy(const ImageList& list, bool strict, TerminalProgress& terminal)
      : list_(list), strict_(strict), terminal_(terminal) {}
  void BeginFile(int index) override;
  void TakeBytes(const uint8_t* bytes, size_t count) override;
  void EndFile() override;
  void BeforeOutputsAreNamed() override;
  const SongTotals& totals() const { return totals_; }

 private:
  const ImageList& list_;
  const bool strict_;
  TerminalProgress& terminal_;
  int index_ = -1;
  audio::PageCheck check_;  // one for all files, so that its buffer is reused
  // List index and facts; in blocks that never move, since thousands may not play.
  std::deque<std::pair<int, audio::AudioFacts>> notPlaying_;
  SongTotals totals_;
};

}  // namespace imagegen::cli
