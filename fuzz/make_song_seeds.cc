// Writes short Ogg Vorbis songs into a folder, each after the byte that has the page check's
// fuzz target feed it in pieces with checksums set: a tone, and a chain of two links.
#include <cstdio>
#include <string>
#include <vector>

#include "audio/vorbis_encoder.h"

namespace {

std::vector<uint8_t> Tone(int channels, int64_t rate, int frames, int serial) {
  std::vector<float> samples(size_t(frames) * size_t(channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = float((i * 37 % 200) - 100) / 400.0f;
  imagegen::audio::EncodeSettings settings;
  settings.channels = channels;
  settings.sampleRate = rate;
  settings.serialNumber = serial;
  return imagegen::audio::EncodeOggVorbis(samples, settings);
}

bool WriteSeed(const std::string& path, const std::vector<uint8_t>& song) {
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  const uint8_t pieces = 0x80 | 3;
  const bool written = std::fwrite(&pieces, 1, 1, out) == 1 &&
                       std::fwrite(song.data(), 1, song.size(), out) == song.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_song_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<uint8_t> chain = Tone(1, 8000, 3000, 1);
  const std::vector<uint8_t> second = Tone(2, 11025, 2000, 2);
  chain.insert(chain.end(), second.begin(), second.end());
  if (!WriteSeed(folder + "/tone.ogg", Tone(1, 8000, 4000, 7)) ||
      !WriteSeed(folder + "/chain.ogg", chain)) {
    std::fprintf(stderr, "make_song_seeds: cannot write into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
