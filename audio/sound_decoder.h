// Sound files of the kinds people start from (WAV, AIFF, FLAC, MP3, Ogg Vorbis, Ogg Opus)
// decoded a block of frames at a time, with the tags that name the song and, once read to
// the end, where the sound stopped early: Ogg Vorbis through vorbisfile, which tells holes
// in the stream, every other kind through libsndfile's frame reads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/byte_source.h"

namespace imagegen::audio {

using ByteSource = imagegen::ByteSource;

struct SoundFormat {
  int channels = 0;
  int64_t sampleRate = 0;
  int64_t frames = 0;  // as the headers give them; an MP3's are an estimate
};

// Reads a sound file front to back in blocks; memory does not depend on its length.
class SoundReader {
 public:
  // Opens source. Throws UserError naming name when it is no sound file that can be read,
  // FileError when the system fails to read it.
  SoundReader(ByteSource& source, const std::string& name);
  ~SoundReader();
  SoundReader(const SoundReader&) = delete;
  SoundReader& operator=(const SoundReader&) = delete;

  const SoundFormat& format() const { return format_; }
  const std::string& title() const { return title_; }
  const std::string& artist() const { return artist_; }
  const std::string& album() const { return album_; }

  // Up to frames frames, interleaved, -1.0 to 1.0 (a float file's own scale is kept), into
  // out; 0 at the end of the sound, or where it stops because the file is damaged. Throws
  // FileError when the system fails to read the file, UserError when nothing of it decodes.
  int64_t Read(float* out, int64_t frames);
  // Goes to frame; false when the file cannot be read from there.
  bool Seek(int64_t frame);

  // After Read gave 0: where and why the sound stopped before the file's end, as a clause
  // ("a page is missing or damaged there"), or empty when it played to its end.
  const std::string& breakReason() const { return breakReason_; }
  int64_t framesRead() const { return framesRead_; }

  class Backend;

 private:
  void Stop(const std::string& reason);

  ByteSource& source_;
  std::string name_;
  std::unique_ptr<Backend> backend_;
  SoundFormat format_;
  std::string title_, artist_, album_;
  int64_t framesRead_ = 0;
  bool ended_ = false;
  std::string breakReason_;
};

// A whole sound at once, for short sounds in tests and tools.
struct DecodedSound {
  int channels = 0;
  int64_t sampleRate = 0;
  std::vector<float> samples;  // interleaved, -1.0 to 1.0
  std::string title, artist, album;
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};
// Decodes every frame of source that plays. Throws as SoundReader does.
DecodedSound DecodeSound(ByteSource& source, const std::string& name);

// The channels, rate and frames that the file's headers give, without decoding it. Throws as
// SoundReader does.
SoundFormat ReadSoundFormat(ByteSource& source, const std::string& name);

}  // namespace imagegen::audio
