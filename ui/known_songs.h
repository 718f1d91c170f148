// What the window knows of the files on disk as songs: each file's facts read once, when it is
// first seen, and read again once it changed there (a new size or a new time), so that what the
// window shows of a file is never what it was when the file was added.
#pragma once

#include <string>
#include <unordered_map>

#include "audio/audio_facts.h"

namespace imagegen::ui {

// A file's size and time when the window read it.
struct SongStamp {
  int64_t bytes = -1;  // -1: it could not be looked at
  int64_t modified = 0;
  bool operator==(const SongStamp&) const = default;
};

class KnownSongs {
 public:
  // The facts of the file at path, read when it is first asked for.
  const audio::AudioFacts& Facts(const std::string& path);
  // Forgets the facts of the file at path when it changed since they were read (true then).
  bool NoticeChanged(const std::string& path);
  // The file's size when its facts were read; -1 when it was not read or not looked at.
  int64_t BytesWhenRead(const std::string& path) const;

 private:
  std::unordered_map<std::string, audio::AudioFacts> facts_;
  std::unordered_map<std::string, SongStamp> stamps_;  // as each file's facts were read
};

}  // namespace imagegen::ui
