// Drivers for bench/audio.sh:
//   audio_info make DIR N     writes N songs of 2 to 6 seconds, Ogg Vorbis, into DIR
//   audio_info music DIR N S  writes N songs of S seconds, stereo 44100 Hz, a chord under a
//                             hiss: harder to decode than a tone, as music is
//   audio_info floor FILE...  what reading each file's headers and length costs with vorbisfile
//                             alone (ov_fopen, ov_pcm_total): the floor of info's work before
//                             it read every page
//   audio_info walk FILE...   libogg's own page walk over each file and nothing else: read in
//                             pieces of 128 KiB into ogg_sync_buffer, ogg_sync_pageout to the
//                             end; the floor of info's page check
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/vorbis_encoder.h"

namespace {

int Make(const char* folder, int count) {
  for (int i = 0; i < count; ++i) {
    const int channels = 1 + i % 2;
    const long rate = i % 3 == 0 ? 22050 : 44100;
    const int frames = int((2.0 + i % 5) * rate);
    std::vector<float> samples(size_t(frames) * channels);
    for (int f = 0; f < frames; ++f) {
      for (int c = 0; c < channels; ++c)
        samples[size_t(f) * channels + c] = float(0.4 * std::sin(0.05 * (i + 1) * f * (c + 1)));
    }
    imagegen::audio::EncodeSettings settings;
    settings.channels = channels;
    settings.sampleRate = rate;
    settings.serialNumber = i + 1;
    const std::vector<uint8_t> bytes = imagegen::audio::EncodeOggVorbis(samples, settings);
    char name[64];
    std::snprintf(name, sizeof name, "/song%04d.ogg", i);
    FILE* out = std::fopen((std::string(folder) + name).c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
    std::fclose(out);
  }
  return 0;
}

int Music(const char* folder, int count, int seconds) {
  constexpr long kRate = 44100;
  uint32_t noise = 12345;  // a fixed linear congruential hiss: the same songs on every run
  for (int i = 0; i < count; ++i) {
    const int frames = int(seconds * kRate);
    std::vector<float> samples(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f) {
      for (int c = 0; c < 2; ++c) {
        noise = noise * 1664525u + 1013904223u;
        const double hiss = (double(noise >> 8) / double(1u << 24) - 0.5) * 0.2;
        const double t = double(f) / kRate;
        samples[size_t(f) * 2 + c] =
            float(0.2 * std::sin(2 * 3.14159265 * (220 + 20 * i) * t) +
                  0.15 * std::sin(2 * 3.14159265 * 277 * (c + 1) * t) + hiss);
      }
    }
    imagegen::audio::EncodeSettings settings;
    settings.channels = 2;
    settings.sampleRate = kRate;
    settings.serialNumber = i + 1;
    const std::vector<uint8_t> bytes = imagegen::audio::EncodeOggVorbis(samples, settings);
    char name[64];
    std::snprintf(name, sizeof name, "/music%04d.ogg", i);
    FILE* out = std::fopen((std::string(folder) + name).c_str(), "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) return 1;
    std::fclose(out);
  }
  return 0;
}

int Floor(int count, char** files) {
  double seconds = 0;
  for (int i = 0; i < count; ++i) {
    OggVorbis_File file;
    if (ov_fopen(files[i], &file) != 0) return 1;
    seconds += double(ov_pcm_total(&file, -1)) / double(ov_info(&file, -1)->rate);
    ov_clear(&file);
  }
  std::printf("%.3f s\n", seconds);
  return 0;
}

int Walk(int count, char** files) {
  constexpr long kPiece = 128 * 1024;
  long pages = 0;
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  for (int i = 0; i < count; ++i) {
    FILE* in = std::fopen(files[i], "rb");
    if (!in) return 1;
    ogg_sync_reset(&sync);
    ogg_page page;
    for (;;) {
      char* room = ogg_sync_buffer(&sync, kPiece);
      const size_t got = std::fread(room, 1, size_t(kPiece), in);
      if (got == 0) break;
      ogg_sync_wrote(&sync, long(got));
      while (ogg_sync_pageout(&sync, &page) == 1) ++pages;
    }
    std::fclose(in);
  }
  ogg_sync_clear(&sync);
  std::printf("%ld pages\n", pages);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && !std::strcmp(argv[1], "make")) return Make(argv[2], std::atoi(argv[3]));
  if (argc >= 3 && !std::strcmp(argv[1], "floor")) return Floor(argc - 2, argv + 2);
  if (argc >= 3 && !std::strcmp(argv[1], "walk")) return Walk(argc - 2, argv + 2);
  if (argc == 5 && !std::strcmp(argv[1], "music"))
    return Music(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
  std::fprintf(stderr,
               "usage: audio_info make DIR N | audio_info music DIR N SECONDS | "
               "audio_info floor FILE... | audio_info walk FILE...\n");
  return 2;
}
