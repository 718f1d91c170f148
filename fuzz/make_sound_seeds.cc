// Writes short sounds of every kind the conversion reads (WAV of three sample formats, AIFF,
// FLAC, Ogg Vorbis, Ogg Opus, MP3, and a few more that libsndfile opens) into a folder, each
// after the byte that has the sound reader's fuzz target read it in blocks of 135 frames and
// seek back once. Made by libsndfile itself, so nothing is downloaded.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Kind {
  const char* name;
  int format;
  int channels;
  int rate;
};

constexpr Kind kKinds[] = {
    {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 8000},
    {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, 11025},
    {"u8.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 8000},
    {"adpcm.wav", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 1, 8000},
    {"pcm24.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, 8000},
    {"pcm16.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, 8000},
    {"vorbis.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 8000},
    {"opus.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 1, 8000},
    {"layer3.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 8000},
    {"pcm16.au", SF_FORMAT_AU | SF_FORMAT_PCM_16, 1, 8000},
    {"pcm16.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 1, 8000},
    {"pcm16.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 1, 8000},
};

// A quarter of a second of a tone with a little noise in it, so the encoders have work.
bool Write(const std::string& path, const Kind& kind) {
  SF_INFO info{};
  info.channels = kind.channels;
  info.samplerate = kind.rate;
  info.format = kind.format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  const int frames = kind.rate / 4;
  std::vector<float> samples(size_t(frames) * size_t(kind.channels));
  unsigned noise = 1;
  for (size_t i = 0; i < samples.size(); ++i) {
    noise = noise * 1103515245u + 12345u;
    samples[i] = 0.4f * std::sin(float(i) * 0.07f) + float(noise >> 16) / 65536.0f * 0.1f - 0.05f;
  }
  const bool written = sf_writef_float(file, samples.data(), frames) == frames;
  return sf_close(file) == 0 && written;
}

// Puts the fuzz target's leading byte before the file's bytes.
bool Prefix(const std::string& from, const std::string& to) {
  FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) return false;
  std::vector<unsigned char> bytes(1, 0x80 | 2);
  for (int c; (c = std::fgetc(in)) != EOF;) bytes.push_back((unsigned char)c);
  std::fclose(in);
  std::remove(from.c_str());
  FILE* out = std::fopen(to.c_str(), "wb");
  if (!out) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sound_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  int made = 0;
  for (const Kind& kind : kKinds) {
    const std::string plain = folder + "/plain-" + kind.name;
    if (Write(plain, kind) && Prefix(plain, folder + "/" + kind.name)) {
      ++made;
    } else {
      // A libsndfile built without one of the encoders still gives the others.
      std::fprintf(stderr, "make_sound_seeds: no %s (%s)\n", kind.name, sf_strerror(nullptr));
      std::remove(plain.c_str());
    }
  }
  return made > 0 ? 0 : 1;
}
