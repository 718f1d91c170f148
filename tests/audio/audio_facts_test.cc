// What a file is to the player: Ogg Vorbis with its playing time to the millisecond, a stream
// cut short or damaged, and the other formats people start from.
#include "audio/audio_facts.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cstring>

#include "audio/decode_check.h"
#include "audio_media.h"
#include "cli_runner.h"
#include "os/directory.h"
#include "test_support.h"

namespace imagegen {
namespace {

using audio::AudioKind;

// An Ogg stream of one page that holds packet: the start of an Opus or an Ogg FLAC stream.
std::vector<uint8_t> OggStreamOf(const std::string& packetBytes) {
  ogg_stream_state stream;
  ogg_stream_init(&stream, 7);
  ogg_packet packet = {};
  std::vector<uint8_t> data(packetBytes.begin(), packetBytes.end());
  packet.packet = data.data();
  packet.bytes = long(data.size());
  packet.b_o_s = 1;
  packet.e_o_s = 1;
  ogg_stream_packetin(&stream, &packet);
  std::vector<uint8_t> out;
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
  }
  ogg_stream_clear(&stream);
  return out;
}

// The tone without its last page: every page whole, the stream not ended.
std::vector<uint8_t> WithoutLastPage(std::vector<uint8_t> bytes) {
  for (size_t at = bytes.size() - 4; at > 0; --at) {
    if (std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
      bytes.resize(at);
      break;
    }
  }
  return bytes;
}

struct FactsCase {
  const char* name;
  std::vector<uint8_t> bytes;
  AudioKind kind;
  int channels;
  int64_t rate, playingMs;
  const char* damage;  // part of where it breaks, or empty
};

TEST(AudioFacts, TellEachKindAndThePlayingTime) {
  const std::vector<uint8_t> stereo = test::OggVorbisTone(2, 44100, 2.5);
  const FactsCase cases[] = {
      {"stereo tone", stereo, AudioKind::oggVorbis, 2, 44100, 2500, ""},
      {"mono tone", test::OggVorbisTone(1, 22050, 1.0), AudioKind::oggVorbis, 1, 22050, 1000, ""},
      {"odd length", test::OggVorbisTone(1, 8000, 0.1237), AudioKind::oggVorbis, 1, 8000, 123, ""},
      {"cut in half",
       std::vector<uint8_t>(stereo.begin(), stereo.begin() + long(stereo.size() / 2)),
       AudioKind::damagedOggVorbis, 2, 44100, -1, "its last whole page ends at byte"},
      {"last page missing", WithoutLastPage(stereo), AudioKind::damagedOggVorbis, 2, 44100, -1,
       "is not the stream's last"},
      {"WAV", test::Bytes(std::string("RIFF\x24\0\0\0WAVEfmt ", 16)), AudioKind::wav, 0, 0, 0, ""},
      {"AIFF",
       test::Bytes(std::string("FORM\0\0\0\x20"
                               "AIFFCOMM",
                               16)),
       AudioKind::aiff, 0, 0, 0, ""},
      {"FLAC", test::Bytes("fLaC\x80\0\0\x22"), AudioKind::flac, 0, 0, 0, ""},
      {"MP3 with a tag", test::Bytes("ID3\x03\0\0\0\0\0\0"), AudioKind::mp3, 0, 0, 0, ""},
      {"MP3 frame", test::Bytes("\xFF\xFB\x90\x64\0\0\0\0"), AudioKind::mp3, 0, 0, 0, ""},
      {"Ogg Opus", OggStreamOf("OpusHead\x01\x02\x38\x01\x80\xBB\0\0\0\0\0"), AudioKind::oggOpus, 0,
       0, 0, ""},
      {"Ogg FLAC",
       OggStreamOf("\x7F"
                   "FLAC\x01\0\0\x01"
                   "fLaC"),
       AudioKind::oggFlac, 0, 0, 0, ""},
      {"text renamed", test::Bytes("just some words\n"), AudioKind::notAudio, 0, 0, 0, ""},
      {"empty", {}, AudioKind::notAudio, 0, 0, 0, ""},
  };
  test::ScratchFolder dir;
  for (const FactsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = test::WriteFileBytes(dir / "song.ogg", c.bytes);
    const audio::AudioFacts facts = audio::ReadAudioFacts(path);
    EXPECT_EQ(int(c.kind), int(facts.kind)) << audio::KindName(facts.kind);
    EXPECT_EQ(c.channels, facts.channels);
    EXPECT_EQ(c.rate, facts.sampleRate);
    if (c.playingMs >= 0) {
      EXPECT_EQ(c.playingMs, facts.playingMs);
    }
    EXPECT_EQ(int64_t(c.bytes.size()), facts.bytes);
    EXPECT_NE(std::string::npos, facts.damage.find(c.damage)) << facts.damage;
    EXPECT_EQ(c.kind == AudioKind::oggVorbis, facts.plays());
  }
}

// A damaged page in the middle: decoding says how far the song plays, and the page check, which
// reads no sound, says the same.
TEST(DecodeCheck, FindsWhereAStreamBreaks) {
  test::ScratchFolder dir;
  std::vector<uint8_t> bytes = test::OggVorbisTone(2, 44100, 3.0);
  const std::string sound = test::WriteFileBytes(dir / "sound.ogg", bytes);
  audio::DecodeCheck check = audio::DecodeToEnd(sound);
  EXPECT_TRUE(check.plays) << check.problem;
  EXPECT_EQ(3000, check.decodedMs);

  bytes[bytes.size() * 2 / 3] ^= 0x5A;
  const std::string damaged = test::WriteFileBytes(dir / "damaged.ogg", bytes);
  check = audio::DecodeToEnd(damaged);
  EXPECT_FALSE(check.plays);
  EXPECT_EQ("a page is missing or damaged there", check.problem);
  EXPECT_GT(check.decodedMs, 1000);
  EXPECT_LT(check.decodedMs, 3000);
  EXPECT_EQ(check.decodedMs, audio::ReadAudioFacts(damaged).breakMs);

  check = audio::DecodeToEnd(test::WriteFileBytes(dir / "text.ogg", test::Bytes("words")));
  EXPECT_FALSE(check.plays);
  EXPECT_EQ("it is not Ogg Vorbis (it does not look like audio)", check.problem);
}

// The bytes of a song held in memory.
class BytesInMemory : public ByteSource {
 public:
  explicit BytesInMemory(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  int64_t size() const override { return int64_t(bytes_.size()); }
  size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    if (offset >= size()) return 0;
    count = std::min(count, bytes_.size() - size_t(offset));
    std::memcpy(buffer, bytes_.data() + offset, count);
    return count;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// The links of a chain play one after the other, each at its own rate; a page lost where one
// link ends or the next begins is a break there.
TEST(DecodeCheck, DecodesEveryLinkOfAChain) {
  test::ScratchFolder dir;
  size_t secondLink = 0;
  std::vector<uint8_t> chain = test::TwoLinkChain(secondLink);
  const std::string whole = test::WriteFileBytes(dir / "chain.ogg", chain);
  EXPECT_EQ(3000, audio::ReadAudioFacts(whole).playingMs);
  audio::DecodeCheck check = audio::DecodeToEnd(whole);
  EXPECT_TRUE(check.plays) << check.problem;
  EXPECT_EQ(3000, check.decodedMs);

  // A page lost on either side of the seam: the first link's last, the second's first.
  std::vector<uint8_t> lostEnd = chain;
  lostEnd[secondLink - 20] ^= 0x5A;
  check = audio::DecodeToEnd(test::WriteFileBytes(dir / "lost end.ogg", lostEnd));
  EXPECT_FALSE(check.plays);
  EXPECT_EQ("a page is missing or damaged there", check.problem);
  EXPECT_LT(check.decodedMs, 1000);

  chain[secondLink + 40] ^= 0x5A;
  check = audio::DecodeToEnd(test::WriteFileBytes(dir / "lost start.ogg", chain));
  EXPECT_FALSE(check.plays);
  EXPECT_EQ("a page is missing or damaged there", check.problem);
  EXPECT_EQ(1000, check.decodedMs);
}

// Every page carries its checksum, so a byte damaged anywhere in a chain loses its page, and
// the page lost shows: as a gap, at a seam of the links, or at the end.
TEST(DecodeCheck, NoDamagedByteOfAChainPassesAsSound) {
  size_t secondLink = 0;
  const std::vector<uint8_t> chain = test::TwoLinkChain(secondLink);
  for (size_t at = 0; at < chain.size(); at += 61) {
    std::vector<uint8_t> damaged = chain;
    damaged[at] ^= 0x5A;
    BytesInMemory song(std::move(damaged));
    EXPECT_FALSE(audio::DecodeToEnd(song, "chain.ogg").plays) << "byte " << at << " damaged";
  }
}

TEST(AudioFacts, PlayingTimeText) {
  EXPECT_EQ("0:00.000", audio::PlayingTimeText(0));
  EXPECT_EQ("3:05.250", audio::PlayingTimeText(185250));
  EXPECT_EQ("61:01.001", audio::PlayingTimeText(3661001));
}

// info as a script reads it, and a write of a file the player will not play: a warning, or with
// --strict an error and no file.
TEST(SongsOnTheCommandLine, InfoAndWriteSayWhatWillNotPlay) {
  test::ScratchFolder dir;
  std::filesystem::create_directory(dir / "songs");
  test::WriteFileBytes(dir / "songs/a tone.ogg", test::OggVorbisTone(1, 22050, 1.5));
  test::WriteFileBytes(dir / "songs/b.ogg",
                       test::Bytes(std::string("ID3\x03\0\0\0\0\0\0 not really", 21)));
  // As info and write name a folder's files: joined with the system's separator.
  const std::string a = os::JoinPath(dir / "songs", "a tone.ogg");
  const std::string b = os::JoinPath(dir / "songs", "b.ogg");

  auto run = test::RunImagegenCli("info " + test::Quoted(dir / "songs"));
  EXPECT_EQ(1, run.status);
  const std::string aLine = a + ": Ogg Vorbis, 1 channel, 22050 Hz, ";
  EXPECT_EQ(0u, run.output.find(aLine)) << run.output;
  EXPECT_NE(std::string::npos, run.output.find(", 0:01.500, ")) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("\n" + b + ": MP3, will not play, 21 bytes\n"))
      << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("\nPlaying time: 0:01.500 (1 file); 1 file will not play\n"))
      << run.output;

  const std::string write = "write --boot empty --memory spi --size 1M --block 8K -o " +
                            test::Quoted(dir / "x.img") + " " + test::Quoted(dir / "songs");
  const std::string warning =
      b + " is not Ogg Vorbis (it looks like MP3); the player will not play it\n";
  run = test::RunImagegenCli(write + " --strict");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("imagegen-cli: " + warning)) << run.output;
  EXPECT_FALSE(test::PathExists(dir / "x.img"));
  EXPECT_FALSE(test::PathExists(dir / "x.img.report.txt"));

  run = test::RunImagegenCli(write);
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("warning: " + warning)) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Playing time: 0:01.500 (1 file); 1 file will not play\n"))
      << run.output;
}

// verify --decode decodes each song where it lies, in the image and in its spare copy, and names
// the one that stops, with the time.
TEST(SongsOnTheCommandLine, VerifyDecodeNamesTheSongThatStops) {
  test::ScratchFolder dir;
  std::filesystem::create_directory(dir / "songs");
  test::WriteFileBytes(dir / "songs/a.ogg", test::OggVorbisTone(1, 22050, 1.0));
  std::vector<uint8_t> damaged = test::OggVorbisTone(2, 44100, 3.0);
  damaged[damaged.size() * 2 / 3] ^= 0x5A;
  test::WriteFileBytes(dir / "songs/b.ogg", damaged);
  const std::string device = " --boot empty --memory spi --size 1M --block 8K";
  ASSERT_EQ(0, test::RunImagegenCli("write" + device + " -o " + test::Quoted(dir / "x.img") + " " +
                                    test::Quoted(dir / "songs"))
                   .status);
  for (const char* image : {"x.img", "x.img_with_spare.img"}) {
    SCOPED_TRACE(image);
    const auto run =
        test::RunImagegenCli("verify " + test::Quoted(dir / image) + device + " --decode");
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos, run.output.find("OK: ")) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("DECODE: B_OGG002.OGG stops at 0:0"))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find(": a page is missing or damaged there\n"))
        << run.output;
    EXPECT_NE(std::string::npos,
              run.output.find("Playing time: 0:01.000 (1 file); 1 file will not play\n"))
        << run.output;
  }
  test::WriteFileBytes(dir / "songs/b.ogg", test::OggVorbisTone(2, 44100, 3.0));
  ASSERT_EQ(0, test::RunImagegenCli("write" + device + " -o " + test::Quoted(dir / "y.img") + " " +
                                    test::Quoted(dir / "songs"))
                   .status);
  const auto run =
      test::RunImagegenCli("verify " + test::Quoted(dir / "y.img") + device + " --decode");
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Playing time: 0:04.000 (2 files)\n")) << run.output;
}

}  // namespace
}  // namespace imagegen
