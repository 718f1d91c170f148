// One sound file made into an Ogg Vorbis song for the player: decoded, brought to the asked
// channels and rate, encoded with its title, artist and album. The same file and settings give
// the same bytes, since the stream's serial number comes from them and not from the clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/vorbis_encoder.h"

namespace imagegen::audio {

struct ConvertSettings {
  int64_t sampleRate = 0;  // 0: the input's
  int channels = 0;        // 1 or 2; 0: the input's, two for more than two
};

// The sound of one input, ready to encode.
struct PreparedSong {
  std::vector<float> samples;  // interleaved
  int channels = 0;
  int64_t sampleRate = 0;
  int64_t inputFrames = 0;
  int64_t inputRate = 0;
  uint64_t inputHash = 0;  // of the input file's bytes
  std::vector<std::pair<std::string, std::string>> comments;
  int64_t frames() const { return channels ? int64_t(samples.size()) / channels : 0; }
};

// Reads, decodes and shapes the file at path. Throws FileError when the system cannot read it,
// UserError when it is no sound file that can be read.
PreparedSong PrepareSong(const std::string& path, const ConvertSettings& settings);

// Qualities go as oggenc's: -1 to 10, in steps the user chooses (libvorbisenc's scale is a
// tenth of it).
constexpr double kLowestQuality = -1, kHighestQuality = 10;

// The serial number of the song's stream: from the input's bytes and the settings that shape
// the output, so that the same conversion gives the same bytes and two songs seldom share one.
int SongSerialNumber(const PreparedSong& song, double quality);

// Encodes the song at quality; framesDone, when given, follows the encoder. Once stop, when
// given, is set, the encode ends soon with EncodeStopped.
std::vector<uint8_t> EncodeSong(const PreparedSong& song, double quality,
                                std::atomic<int64_t>* framesDone = nullptr,
                                const std::atomic<bool>* stop = nullptr);

}  // namespace imagegen::audio
