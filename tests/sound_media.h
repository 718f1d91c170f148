// Sound files of the kinds people start from, made by the tests with libsndfile: tones, silence
// and a click track as WAV, AIFF, FLAC, Ogg Vorbis, Ogg Opus and MP3, with title, artist and
// album where the format keeps them.
#pragma once

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace imagegen::test {

enum class Sound { tone, silence, clicks, noisyTone };

// Frames of sound, interleaved: a tone of 440 Hz (660 Hz on the second channel), nothing, a
// click of 5 ms every quarter second, or a tone under a hiss that no encoder makes small.
inline std::vector<float> MakeSound(Sound sound, int channels, int rate, int64_t frames) {
  std::vector<float> samples(size_t(frames * channels));
  uint32_t noise = 12345;
  for (int64_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      const double t = double(f) / rate;
      double value = 0;
      if (sound == Sound::tone || sound == Sound::noisyTone)
        value = 0.4 * std::sin(2 * 3.14159265358979323846 * 440 * (c + 2) / 2 * t);
      if (sound == Sound::clicks) value = (f % (rate / 4)) < rate / 200 ? 0.8 : 0;
      if (sound == Sound::noisyTone) {
        noise = noise * 1664525u + 1013904223u;
        value += 0.3 * (double(noise >> 8) / double(1 << 24) - 0.5);
      }
      samples[size_t(f * channels + c)] = float(value);
    }
  }
  return samples;
}

struct SoundTags {
  std::string title, artist, album;
};

// Writes the sound at path in format (SF_FORMAT_...); false when this libsndfile cannot write
// that format (MP3 needs an encoder that not every build has).
inline bool WriteSoundFile(const std::string& path, int format, const std::vector<float>& samples,
                           int channels, int rate, const SoundTags& tags = {}) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  if (!tags.title.empty()) sf_set_string(file, SF_STR_TITLE, tags.title.c_str());
  if (!tags.artist.empty()) sf_set_string(file, SF_STR_ARTIST, tags.artist.c_str());
  if (!tags.album.empty()) sf_set_string(file, SF_STR_ALBUM, tags.album.c_str());
  const sf_count_t frames = sf_count_t(samples.size()) / channels;
  const bool written = sf_writef_float(file, samples.data(), frames) == frames;
  return sf_close(file) == 0 && written;
}

}  // namespace imagegen::test
