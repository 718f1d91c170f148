// The page check: each way a stream breaks, found without decoding its sound and named at the
// time where the decoder stops, whatever pieces its bytes come in.
#include "audio/page_check.h"

#include <gtest/gtest.h>

#include <cstring>

#include "audio/decode_check.h"
#include "audio/stream_problems.h"
#include "audio_media.h"
#include "test_support.h"

namespace imagegen {
namespace {

size_t PageCount(const std::vector<uint8_t>& bytes) { return test::OggPages(bytes).size(); }

// Where the page at index begins.
size_t PageStart(const std::vector<uint8_t>& bytes, size_t index) {
  size_t at = 0;
  const auto pages = test::OggPages(bytes);
  for (size_t i = 0; i < index; ++i) at += pages[i].size();
  return at;
}

audio::AudioFacts CheckInPieces(const std::vector<uint8_t>& bytes, size_t piece) {
  audio::PageCheck check;
  for (size_t at = 0; at < bytes.size(); at += piece)
    check.Take(bytes.data() + at, std::min(piece, bytes.size() - at));
  return check.Finish();
}

struct BreakCase {
  const char* name;
  std::vector<uint8_t> bytes;
  const char* damage;
  int64_t wholeMs;  // the playing time of the stream unbroken
};

std::vector<BreakCase> BreakCases() {
  const std::vector<uint8_t> song = test::OggVorbisTone(2, 48000, 6.0);
  const size_t middle = PageCount(song) / 2;
  std::vector<uint8_t> checksum = song;
  checksum[PageStart(song, middle) + 40] ^= 0x5A;
  // A chain whose first link, the song, holds many pages.
  std::vector<uint8_t> chain = song;
  const size_t secondLink = chain.size();
  const std::vector<uint8_t> second = test::OggVorbisTone(1, 22050, 1.0, 330, 2);
  chain.insert(chain.end(), second.begin(), second.end());
  const size_t firstLinkPages =
      PageCount(std::vector<uint8_t>(chain.begin(), chain.begin() + long(secondLink)));
  // A page whose granule position is below the one of the page before it.
  int64_t before = 0;
  const std::vector<uint8_t> back = test::WithPagesChanged(song, [&](size_t i, ogg_page& page) {
    const int64_t granule = ogg_page_granulepos(&page);
    if (i == middle) {
      const int64_t lower = before - 1;
      std::memcpy(page.header + 6, &lower, 8);  // little-endian on the machines tested
    }
    if (granule != -1) before = granule;
  });
  return {
      {"a middle page's checksum fails", checksum, audio::kHoleProblem, 6000},
      {"a middle page is missing", test::WithoutPage(song, middle), audio::kHoleProblem, 6000},
      {"a link of a chain ends early", test::WithoutPage(chain, firstLinkPages - 1),
       audio::kHoleProblem, 7000},
      {"a link of a chain loses its first page", test::WithoutPage(chain, firstLinkPages),
       audio::kHoleProblem, 7000},
      {"time goes back", back, audio::kTimeBackProblem, 6000},
  };
}

TEST(PageCheck, FindsEachBreakWhereTheDecoderStops) {
  test::ScratchFolder dir;
  for (const BreakCase& c : BreakCases()) {
    SCOPED_TRACE(c.name);
    const std::string path = test::WriteFileBytes(dir / "song.ogg", c.bytes);
    const audio::AudioFacts facts = audio::ReadAudioFacts(path);
    EXPECT_EQ(int(audio::AudioKind::damagedOggVorbis), int(facts.kind));
    EXPECT_EQ(c.damage, facts.damage);
    EXPECT_GT(facts.breakMs, 0);
    EXPECT_LT(facts.breakMs, c.wholeMs);
    const audio::DecodeCheck decoded = audio::DecodeToEnd(path);
    EXPECT_EQ(c.damage, decoded.problem);
    EXPECT_EQ(decoded.decodedMs, facts.breakMs);
  }
}

TEST(PageCheck, TheSameVerdictWhateverPiecesTheBytesComeIn) {
  std::vector<BreakCase> cases = BreakCases();
  cases.push_back({"sound", test::OggVorbisTone(1, 22050, 1.5), "", 1500});
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    const audio::AudioFacts whole = CheckInPieces(c.bytes, c.bytes.size());
    EXPECT_EQ(c.damage, whole.damage);
    for (size_t piece : {size_t(1), size_t(7), size_t(4096)}) {
      const audio::AudioFacts facts = CheckInPieces(c.bytes, piece);
      EXPECT_EQ(int(whole.kind), int(facts.kind)) << piece;
      EXPECT_EQ(whole.damage, facts.damage) << piece;
      EXPECT_EQ(whole.breakMs, facts.breakMs) << piece;
      EXPECT_EQ(whole.playingMs, facts.playingMs) << piece;
      EXPECT_EQ(whole.samples, facts.samples) << piece;
      EXPECT_EQ(whole.channels, facts.channels) << piece;
      EXPECT_EQ(int64_t(c.bytes.size()), facts.bytes) << piece;
    }
  }
  const audio::AudioFacts sound = CheckInPieces(cases.back().bytes, 1);
  EXPECT_TRUE(sound.plays());
  EXPECT_EQ(1500, sound.playingMs);
  EXPECT_EQ(22050 * 3 / 2, sound.samples);
}

// Every page carries its checksum, so a byte damaged anywhere in a chain loses its page, and the
// page lost shows: as a gap, at a seam of the links, in the headers or at the end.
TEST(PageCheck, NoDamagedByteOfAChainPassesAsSound) {
  size_t secondLink = 0;
  const std::vector<uint8_t> chain = test::TwoLinkChain(secondLink);
  EXPECT_TRUE(CheckInPieces(chain, 65536).plays());
  for (size_t at = 0; at < chain.size(); at += 37) {
    std::vector<uint8_t> damaged = chain;
    damaged[at] ^= 0x5A;
    EXPECT_FALSE(CheckInPieces(damaged, 65536).plays()) << "byte " << at << " damaged";
  }
}

// The one rounding of playing times: whole milliseconds, down.
TEST(PageCheck, PlayingTimesRoundDownToTheMillisecond) {
  EXPECT_EQ(0, audio::MsOfSamples(44, 44100));
  EXPECT_EQ(1, audio::MsOfSamples(45, 44100));
  EXPECT_EQ(831122, audio::MsOfSamples(int64_t(831122.9 * 44.1), 44100));
  EXPECT_EQ(0, audio::MsOfSamples(1000, 0));
  // A length that a damaged stream can claim, past any time that can be held.
  EXPECT_EQ(INT64_MAX, audio::MsOfSamples(INT64_MAX, 1));
}

}  // namespace
}  // namespace imagegen
