#include "cli/song_check.h"

#include <cstdio>

#include "cli/options.h"
#include "cli/printing.h"
#include "model/errors.h"
#include "model/path_text.h"
#include "os/terminal.h"

namespace imagegen::cli {

namespace {

// "warning: PATH is not Ogg Vorbis (...); the player will not play it", or "imagegen-cli: ..."
std::string WillNotPlayLine(const std::string& path, const audio::AudioFacts& facts, bool strict) {
  return std::string(strict ? kErrorPrefix : "warning: ") + PrintablePath(path) + " " +
         audio::WhyItWillNotPlay(facts) + "; the player will not play it\n";
}

// Lines for standard error, after what standard output holds so far, wherever both streams go.
// They go out in pieces of many whole lines: a folder of thousands of such files would otherwise
// take two calls a line, and one piece of them all would need as much memory again as their text.
class ErrorLines {
 public:
  void Add(const std::string& line) {
    if (!text_.empty() && text_.size() + line.size() > kPieceBytes) Flush();
    text_ += line;
  }
  void Flush() {
    if (text_.empty()) return;
    std::fflush(stdout);
    os::WriteText(os::StandardStream::error, text_);
    text_.clear();
  }

 private:
  static constexpr size_t kPieceBytes = 64 * 1024;
  std::string text_;
};

}  // namespace

void RefuseSongsThatWillNotPlay(int notPlaying, bool strict) {
  if (strict && notPlaying > 0)
    throw UserError(std::to_string(notPlaying) + (notPlaying == 1 ? " file" : " files") +
                    " on the image would not play; nothing was written (--strict)");
}

SongTotals WarnOfSongsThatWillNotPlay(const std::vector<std::string>& paths, bool strict) {
  SongTotals totals;
  ErrorLines lines;
  for (const std::string& path : paths) {
    const audio::AudioFacts facts = audio::ReadAudioFacts(path);
    audio::Count(facts, totals);
    if (!facts.plays()) lines.Add(WillNotPlayLine(path, facts, strict));
  }
  lines.Flush();
  return totals;
}

void SongCheckDuringCopy::BeginFile(int index) {
  index_ = index;
  check_.Restart();
}

void SongCheckDuringCopy::TakeBytes(const uint8_t* bytes, size_t count) {
  check_.Take(bytes, count);
}

void SongCheckDuringCopy::EndFile() {
  const audio::AudioFacts facts = check_.Finish();
  audio::Count(facts, totals_);
  if (!facts.plays()) notPlaying_.emplace_back(index_, facts);
}

void SongCheckDuringCopy::BeforeOutputsAreNamed() {
  if (notPlaying_.empty()) return;
  terminal_.EndProgress();
  ErrorLines lines;
  for (const auto& [index, facts] : notPlaying_)
    lines.Add(WillNotPlayLine(std::string(list_.entry(index).path), facts, strict_));
  lines.Flush();
  RefuseSongsThatWillNotPlay(int(notPlaying_.size()), strict_);
}

}  // namespace imagegen::cli
