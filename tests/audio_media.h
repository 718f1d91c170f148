// Sound made by the tests: tones encoded with the library, and files of other kinds with the
// marks their formats begin with.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/vorbis_encoder.h"

namespace imagegen::test {

constexpr double kPi = 3.14159265358979323846;

// A tone of frequency hertz (a different one on each channel), encoded as Ogg Vorbis in a
// stream of the serial number given.
inline std::vector<uint8_t> OggVorbisTone(int channels, int64_t rate, double seconds,
                                          double hertz = 440, int serialNumber = 1) {
  const int64_t frames = int64_t(seconds * double(rate) + 0.5);
  std::vector<float> samples(size_t(frames * channels));
  for (int64_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c)
      samples[size_t(f * channels + c)] =
          float(0.5 * std::sin(2 * kPi * hertz * (c + 1) * double(f) / double(rate)));
  }
  audio::EncodeSettings settings;
  settings.channels = channels;
  settings.sampleRate = rate;
  settings.serialNumber = serialNumber;
  return audio::EncodeOggVorbis(samples, settings);
}

inline std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace imagegen::test
