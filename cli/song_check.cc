#include "cli/song_check.h"

#include <cstdio>

#include "cli/options.h"
#include "cli/printing.h"
#include "model/errors.h"
#include "model/path_text.h"

namespace imagegen::cli {

namespace {

void SayItWillNotPlay(const std::string& path, const audio::AudioFacts& facts, bool strict) {
  std::fflush(stdout);  // after the lines before it, wherever both streams go
  PrintToErrorStream("%s%s %s; the player will not play it\n",
                     strict ? kErrorPrefix : "warning: ", PrintablePath(path).c_str(),
                     audio::WhyItWillNotPlay(facts).c_str());
}

}  // namespace

void RefuseSongsThatWillNotPlay(int notPlaying, bool strict) {
  if (strict && notPlaying > 0)
    throw UserError(std::to_string(notPlaying) + (notPlaying == 1 ? " file" : " files") +
                    " on the image would not play; nothing was written (--strict)");
}

SongTotals WarnOfSongsThatWillNotPlay(const std::vector<std::string>& paths, bool strict) {
  SongTotals totals;
  for (const std::string& path : paths) {
    const audio::AudioFacts facts = audio::ReadAudioFacts(path);
    audio::Count(facts, totals);
    if (!facts.plays()) SayItWillNotPlay(path, facts, strict);
  }
  return totals;
}

void SongCheckDuringCopy::BeginFile(int index) {
  index_ = index;
  check_ = std::make_unique<audio::PageCheck>();
}

void SongCheckDuringCopy::TakeBytes(const uint8_t* bytes, size_t count) {
  check_->Take(bytes, count);
}

void SongCheckDuringCopy::EndFile() {
  const audio::AudioFacts facts = check_->Finish();
  check_.reset();
  audio::Count(facts, totals_);
  if (!facts.plays()) notPlaying_.emplace_back(index_, facts);
}

void SongCheckDuringCopy::BeforeOutputsAreNamed() {
  if (notPlaying_.empty()) return;
  hooks_.EndProgress();
  for (const auto& [index, facts] : notPlaying_)
    SayItWillNotPlay(std::string(list_.entry(index).path), facts, strict_);
  RefuseSongsThatWillNotPlay(int(notPlaying_.size()), strict_);
}

}  // namespace imagegen::cli
