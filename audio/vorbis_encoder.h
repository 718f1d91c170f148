// Sound encoded as an Ogg Vorbis stream with libvorbisenc, in memory: the same samples, settings
// and serial number give the same bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace imagegen::audio {

struct EncodeSettings {
  int channels = 2;
  int64_t sampleRate = 44100;
  float quality = 0.4f;  // libvorbisenc's VBR quality, -0.1 to 1.0
  int serialNumber = 1;  // of the Ogg stream
  // Vorbis comments, as (field name, value): ("TITLE", "..."), ("ARTIST", "...").
  std::vector<std::pair<std::string, std::string>> comments;
  // Told the frames encoded so far, now and then; may be empty. Returning false stops the
  // encode, which then throws EncodeStopped.
  std::function<bool(int64_t)> progress;
};

// The encode was stopped by its progress function: no fault, nothing to report.
struct EncodeStopped {};

// Encodes frames of interleaved samples (-1.0 to 1.0, channels per frame). Throws
// std::invalid_argument for settings the encoder refuses, EncodeStopped when progress said stop.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved,
                                     const EncodeSettings& settings);

// The bit rate that libvorbisenc announces for these channels, rate and quality (bits per
// second; 0 for settings it refuses), without encoding anything.
int64_t NominalBitrate(int channels, int64_t sampleRate, float quality);

}  // namespace imagegen::audio
