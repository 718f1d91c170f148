// info of the sound files people start from, which the player does not play: their channels,
// rate and playing time as libsndfile reads them, an MP3's as an estimate.
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "sound_media.h"
#include "test_support.h"

namespace imagegen {
namespace {

TEST(InfoOfEveryKind, GivesChannelsRateAndPlayingTime) {
  struct Case {
    const char* name;
    int format, channels, rate;
    const char* shown;  // what info says, after the file's name
  };
  const Case cases[] = {
      {"a.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000,
       "WAV, 2 channels, 48000 Hz, 0:01.500, will not play, "},
      {"b.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 1, 8000,
       "FLAC, 1 channel, 8000 Hz, 0:01.500, will not play, "},
      {"c.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 1, 22050,
       "AIFF, 1 channel, 22050 Hz, 0:01.500, will not play, "},
      {"d.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 2, 48000, "Ogg Opus, 2 channels, 48000 Hz, 0:01."},
      {"e.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100,
       "MP3, 2 channels, 44100 Hz, about 0:01."},
  };
  test::ScratchFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir / c.name;
    const auto sound = test::MakeSound(test::Sound::tone, c.channels, c.rate, c.rate * 3 / 2);
    if (!test::WriteSoundFile(path, c.format, sound, c.channels, c.rate)) continue;
    const auto run = test::RunImagegenCli("info " + test::Quoted(path));
    EXPECT_EQ(1, run.status);
    EXPECT_EQ(0u, run.output.find(path + ": " + c.shown)) << run.output;
  }
}

}  // namespace
}  // namespace imagegen
