// Every page of a song checked as its bytes come, without decoding its sound: the capture
// pattern and checksum of each page (libogg's own page reader), the page numbers of each
// stream, the beginning and end of each stream, each link of a chain ending before the next
// begins, granule positions that never go back, and Vorbis headers that decode. Fed in pieces,
// so that it can ride on any read of the file (a write's copy, info's read); its verdict names
// where the sound stops, in the decode check's words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/audio_facts.h"

namespace imagegen::audio {

class PageCheck {
 public:
  PageCheck();
  ~PageCheck();
  PageCheck(const PageCheck&) = delete;
  PageCheck& operator=(const PageCheck&) = delete;

  // Takes the file's next count bytes.
  void Take(const void* bytes, size_t count);
  // The same without a copy: room for up to count bytes, then Wrote with how many went there.
  char* Room(size_t count);
  void Wrote(size_t count);
  // False once the verdict cannot change: the file is no Ogg Vorbis stream, or broken.
  bool wantsMore() const;
  // After the file's last byte: what the file is, its format and playing time, and where a
  // damaged stream stops. The check is then spent.
  AudioFacts Finish();
  // Ready for the next file, keeping libogg's buffer: a write that checks thousands of files
  // does not take and touch new memory for each.
  void Restart();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace imagegen::audio
