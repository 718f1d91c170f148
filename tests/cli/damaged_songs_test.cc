// Songs damaged in the middle, as info, write and write --strict meet them: info names where
// each stops, write warns of it, --strict writes nothing; the check rides on the write's own
// read, one open of each file; and the playing times agree with what verify --decode decodes.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/audio_facts.h"
#include "audio/decode_check.h"
#include "audio_media.h"
#include "cli/commands.h"
#include "cli_runner.h"
#include "faulty_disk.h"
#include "os/directory.h"
#include "test_support.h"

namespace imagegen {
namespace {

struct DamagedSong {
  const char* name;
  std::vector<uint8_t> bytes;
};

// A middle page's checksum fails, a middle page is missing, a link of a chain ends early.
std::vector<DamagedSong> DamagedSongs() {
  const std::vector<uint8_t> song = test::OggVorbisTone(2, 48000, 6.0);
  const size_t pages = test::OggPages(song).size();
  std::vector<uint8_t> checksum = song;
  checksum[checksum.size() / 2] ^= 0x5A;
  // A chain whose first link, the song, holds many pages.
  std::vector<uint8_t> chain = song;
  const size_t secondLink = chain.size();
  const std::vector<uint8_t> second = test::OggVorbisTone(1, 22050, 1.0, 330, 2);
  chain.insert(chain.end(), second.begin(), second.end());
  const size_t firstLinkPages =
      test::OggPages(std::vector<uint8_t>(chain.begin(), chain.begin() + long(secondLink))).size();
  return {{"checksum.ogg", checksum},
          {"missing page.ogg", test::WithoutPage(song, pages / 2)},
          {"short link.ogg", test::WithoutPage(chain, firstLinkPages - 1)}};
}

bool Has(const std::string& output, const std::string& text) {
  return output.find(text) != std::string::npos;
}

TEST(DamagedSongs, InfoNamesTheTimeWriteWarnsAndStrictWritesNothing) {
  test::ScratchFolder dir;
  std::filesystem::create_directory(dir / "songs");
  // 45,145 samples: 1023.7 ms, shown as 0:01.023 wherever it is shown.
  test::WriteFileBytes(dir / "songs/a tone.ogg", test::OggVorbisTone(1, 44100, 45145.0 / 44100));
  std::vector<std::string> breaks;  // "PATH ... stops at T: ..." as write says it
  for (const DamagedSong& song : DamagedSongs()) {
    SCOPED_TRACE(song.name);
    const std::string path =
        test::WriteFileBytes(os::JoinPath(dir / "songs", song.name), song.bytes);
    const audio::DecodeCheck decoded = audio::DecodeToEnd(path);
    ASSERT_FALSE(decoded.plays);
    ASSERT_GT(decoded.decodedMs, 0);
    const std::string stops = "stops at " + audio::PlayingTimeText(decoded.decodedMs) +
                              ": a page is missing or damaged there";
    const auto info = test::RunImagegenCli("info " + test::Quoted(path));
    EXPECT_EQ(1, info.status);
    EXPECT_TRUE(Has(info.output, path + ": damaged Ogg Vorbis (" + stops + "), ")) << info.output;
    EXPECT_TRUE(Has(info.output, ", will not play, ")) << info.output;
    breaks.push_back(path + " is a damaged Ogg Vorbis stream (it " + stops +
                     "); the player will not play it\n");
  }

  const std::string write = "write --boot empty --memory spi --size 1M --block 8K -o " +
                            test::Quoted(dir / "x.img") + " " + test::Quoted(dir / "songs");
  auto run = test::RunImagegenCli(write + " --strict");
  EXPECT_EQ(1, run.status);
  for (const std::string& line : breaks)
    EXPECT_TRUE(Has(run.output, "imagegen-cli: " + line)) << run.output;
  EXPECT_TRUE(
      Has(run.output, "3 files on the image would not play; nothing was written (--strict)"))
      << run.output;
  // Nothing under the outputs' names, and no temporary file left beside them.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ("songs", entry.path().filename().string());

  run = test::RunImagegenCli(write);
  EXPECT_EQ(0, run.status) << run.output;
  for (const std::string& line : breaks)
    EXPECT_TRUE(Has(run.output, "warning: " + line)) << run.output;
  EXPECT_TRUE(Has(run.output, "Playing time: 0:01.023 (1 file); 3 files will not play\n"))
      << run.output;
  run = test::RunImagegenCli("verify " + test::Quoted(dir / "x.img") +
                             " --boot empty --memory spi --size 1M --block 8K --decode");
  EXPECT_TRUE(Has(run.output, "Playing time: 0:01.023 (1 file); 3 files will not play\n"))
      << run.output;
}

// The write opens and reads each song once: its pages are checked as it is copied.
TEST(DamagedSongs, AWriteOpensEachSongOnce) {
  test::ScratchFolder dir;
  std::filesystem::create_directory(dir / "songs");
  std::vector<std::string> paths = {os::JoinPath(dir / "songs", "sound.ogg")};
  test::WriteFileBytes(paths[0], test::OggVorbisTone(1, 22050, 1.0));
  for (const DamagedSong& song : DamagedSongs())
    paths.push_back(test::WriteFileBytes(os::JoinPath(dir / "songs", song.name), song.bytes));

  test::FaultyDisk disk;
  const os::DiskInUse inUse(disk);
  std::vector<std::string> words = {"--boot", "empty",       "--memory",   "spi",
                                    "--size", "1M",          "--block",    "8K",
                                    "-o",     dir / "x.img", dir / "songs"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  cli::ArgumentReader args(int(argv.size()), argv.data(), 0);
  EXPECT_EQ(0, cli::RunWrite(args));
  for (const std::string& path : paths) EXPECT_EQ(1, disk.readingOpens[path]) << path;
}

}  // namespace
}  // namespace imagegen
