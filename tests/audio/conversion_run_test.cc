// One conversion run, as both faces start it: an input the system cannot read is named with the
// system's reason and the path, read through the same disk as every other file, while the other
// songs are written.
#include "audio/conversion_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio_facts.h"
#include "faulty_disk.h"
#include "model/errors.h"
#include "os/system_error.h"
#include "sound_media.h"
#include "test_support.h"

namespace imagegen::audio {
namespace {

TEST(ConversionRun, AnInputThatCannotBeReadIsNamedAndTheOthersAreWritten) {
  test::ScratchFolder dir;
  std::vector<std::string> inputs;
  for (const char* name : {"first.wav", "unreadable.wav", "last.wav"}) {
    inputs.push_back(dir / name);
    ASSERT_TRUE(test::WriteSoundFile(inputs.back(), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                     test::MakeSound(test::Sound::tone, 1, 22050, 22050), 1,
                                     22050));
  }
  std::filesystem::create_directory(dir / "out");
  test::FaultyDisk disk;
  const os::DiskInUse inUse(disk);
  disk.faultyPath = inputs[1];
  disk.unreadableAt = 20000;

  std::vector<SongJob> songs;
  ASSERT_EQ("", NameSongs(songs, inputs, dir / "out"));
  const std::atomic<bool> never{false};
  const ConversionOutcome outcome = RunConversion(songs, {}, {}, never, {});

  EXPECT_EQ(2, outcome.written);
  EXPECT_EQ("File input/output error: " + inputs[1] + " (" +
                os::SystemError(os::DiskFailure::unreadable).message() + ")",
            songs[1].error);
  for (const size_t k : {size_t(0), size_t(2)}) {
    EXPECT_EQ("", songs[k].error);
    EXPECT_TRUE(ReadAudioFacts(songs[k].output).plays()) << songs[k].output;
  }
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir / "out"))
    ++files;
  EXPECT_EQ(2u, files) << "no song, whole or half, of the input that could not be read";
  EXPECT_EQ(0, disk.openFiles());
}

}  // namespace
}  // namespace imagegen::audio
