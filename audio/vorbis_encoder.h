// Sound encoded as an Ogg Vorbis stream with libvorbisenc, in memory: the same samples, settings
// and serial number give the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace imagegen::audio {

struct EncodeSettings {
  int channels = 2;
  int64_t sampleRate = 44100;
  float quality = 0.4f;  // libvorbisenc's VBR quality, -0.1 to 1.0
  int serialNumber = 1;  // of the Ogg stream
};

// Encodes frames of interleaved samples (-1.0 to 1.0, channels per frame). Throws
// std::invalid_argument for settings the encoder refuses.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved,
                                     const EncodeSettings& settings);

}  // namespace imagegen::audio
