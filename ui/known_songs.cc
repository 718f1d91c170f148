#include "ui/known_songs.h"

#include "model/errors.h"
#include "os/file.h"

namespace imagegen::ui {

namespace {

// The size and time of the file at path; a file that cannot be looked at gives the empty stamp,
// which a later look that finds it differs from.
SongStamp StampOf(const std::string& path) {
  os::PathFacts facts;
  if (os::Inspect(path.c_str(), facts)) return {};
  return {facts.size, facts.modified};
}

}  // namespace

const audio::AudioFacts& KnownSongs::Facts(const std::string& path) {
  const auto known = facts_.find(path);
  if (known != facts_.end()) return known->second;
  stamps_[path] = StampOf(path);
  audio::AudioFacts facts;
  try {
    facts = audio::ReadAudioFacts(path);
  } catch (const FileError&) {
    // Not readable now: said as no song; adding or writing it names the failure.
  }
  return facts_.emplace(path, facts).first->second;
}

bool KnownSongs::NoticeChanged(const std::string& path) {
  const auto kept = stamps_.find(path);
  if (kept == stamps_.end()) return false;
  const SongStamp now = StampOf(path);
  if (now == kept->second) return false;
  kept->second = now;
  facts_.erase(path);  // read again when next asked for
  return true;
}

int64_t KnownSongs::BytesWhenRead(const std::string& path) const {
  const auto stamp = stamps_.find(path);
  return stamp == stamps_.end() ? -1 : stamp->second.bytes;
}

}  // namespace imagegen::ui
