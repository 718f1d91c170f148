// Makes sound files for convert to work on, with libsndfile, as the tests make them:
//   sound_inputs DIR N SECONDS [KIND...]   N files of a tone under a hiss, SECONDS long, stereo
//                                          44100 Hz (Opus 48000 Hz, the highest it has), in
//                                          turn of the kinds given (wav aiff flac
//                                          ogg opus mp3; all of them by default; mp3 is left
//                                          out where this libsndfile cannot write it)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sound_media.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: sound_inputs DIR N SECONDS [wav|aiff|flac|ogg|opus|mp3...]\n");
    return 2;
  }
  const struct {
    const char* kind;
    int format;
  } kinds[] = {{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
               {"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
               {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
               {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
               {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
               {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}};
  std::vector<std::pair<std::string, int>> chosen;
  for (const auto& k : kinds) {
    bool wanted = argc == 4;
    for (int i = 4; i < argc; ++i) wanted |= std::string(argv[i]) == k.kind;
    if (wanted) chosen.emplace_back(k.kind, k.format);
  }
  const int count = std::atoi(argv[2]);
  int made = 0;
  for (int i = 0; i < count; ++i) {
    const auto& [kind, format] = chosen[size_t(i) % chosen.size()];
    const int rate = kind == "opus" ? 48000 : 44100;
    const int64_t frames = int64_t(std::atof(argv[3]) * rate);
    char name[64];
    std::snprintf(name, sizeof name, "/input%03d.%s", i, kind.c_str());
    const std::vector<float> sound =
        imagegen::test::MakeSound(imagegen::test::Sound::noisyTone, 2, rate, frames + i * rate / 100);
    made += imagegen::test::WriteSoundFile(argv[1] + std::string(name), format, sound, 2, rate,
                                           {"Input " + std::to_string(i), "Bench", "Inputs"});
  }
  std::printf("%d files made\n", made);
  return 0;
}
