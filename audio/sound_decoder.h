// Sound files of the kinds people start from (WAV, AIFF, FLAC, MP3, Ogg Vorbis, Ogg Opus)
// decoded whole with libsndfile, with the tags that name the song.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/byte_source.h"

namespace imagegen::audio {

using ByteSource = imagegen::ByteSource;

struct DecodedSound {
  int channels = 0;
  int64_t sampleRate = 0;
  std::vector<float> samples;  // interleaved, -1.0 to 1.0
  std::string title, artist, album;
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// Decodes every frame of source, to its end: an MP3's length is what decoding it gives, not
// its header's estimate. Throws UserError naming name when it is no sound file libsndfile
// reads or is damaged, FileError when the system fails to read it.
DecodedSound DecodeSound(ByteSource& source, const std::string& name);

// The channels, rate and frames that the file's headers give, without decoding it (an MP3's
// frames are an estimate). Throws as DecodeSound does.
struct SoundFormat {
  int channels = 0;
  int64_t sampleRate = 0;
  int64_t frames = 0;
};
SoundFormat ReadSoundFormat(ByteSource& source, const std::string& name);

}  // namespace imagegen::audio
