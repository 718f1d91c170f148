// flashrom's words as the burner reads them, from what Debian's flashrom 1.3.0 really said.
#include "burn/flashrom_output.h"

#include <gtest/gtest.h>

#include "transcript.h"

namespace imagegen::burn {
namespace {

using test::ReadTranscript;

// Feeds recorded flashrom output to FlashromOutputReader and checks the facts it gathers: chips,
// progress, and the reason for a failure. The text can be handed over whole or in pieces of a
// fixed size, since a pipe may cut it anywhere and the facts must not depend on that. Finish comes
// after the last piece and before the final facts are taken, while progress is read between
// pieces. ReadEraseBlock is also tested by itself on single blocks.
FlashromFacts Read(const std::string& output, size_t pieceBytes = 0) {
  FlashromOutputReader reader;
  if (pieceBytes == 0) {
    reader.Take(output);
  } else {
    // substr shortens the last piece when fewer bytes remain.
    for (size_t at = 0; at < output.size(); at += pieceBytes)
      reader.Take(std::string_view(output).substr(at, pieceBytes));
  }
  reader.Finish();
  return reader.facts();
}

TEST(FlashromOutput, NamesTheChipFoundAndItsSize) {
  const FlashromFacts facts = Read(ReadTranscript("detect_w25q128").output);
  ASSERT_EQ(facts.chips.size(), 1u);  // said twice, once "on dummy"
  EXPECT_EQ(facts.chips[0].vendor, "Winbond");
  EXPECT_EQ(facts.chips[0].name, "W25Q128.V");
  // flashrom gives the size in kB, as in "(16384 kB, SPI)", and 16384 * 1024 is 16 << 20.
  EXPECT_EQ(facts.chips[0].bytes, 16 << 20);
  EXPECT_TRUE(facts.noOperation);
  EXPECT_FALSE(facts.severalMatch);
}

TEST(FlashromOutput, ListsEveryDefinitionWhenSeveralMatch) {
  const FlashromFacts facts = Read(ReadTranscript("detect_several").output);
  EXPECT_TRUE(facts.severalMatch);
  ASSERT_EQ(facts.chips.size(), 4u);
  EXPECT_EQ(facts.chips[0].name, "MX25L6405");
  // The slashes belong to a single definition's name and must not split it into several chips.
  EXPECT_EQ(facts.chips[3].name, "MX25L6436E/MX25L6445E/MX25L6465E/MX25L6473E/MX25L6473F");
  for (const FoundChip& chip : facts.chips) EXPECT_EQ(chip.bytes, 8 << 20);
}

// The erase blocks come one after another on one line, and a pipe cuts them anywhere: in every
// piece size the last block reaches the chip's end, and no step between two blocks passes
// over more than one block.
TEST(FlashromOutput, EraseBlocksAreProgressWhereverThePiecesEnd) {
  const std::string output = ReadTranscript("write_sst25vf032b").output;
  // A block such as "0x000000-0x000fff:W" has 19 characters, so pieces of 18 cut the first one
  // just before its state letter and pieces of 19 just after it. Zero stands for the whole output
  // at once.
  for (size_t pieceBytes :
       {size_t(0), size_t(1), size_t(7), size_t(18), size_t(19), size_t(4096)}) {
    SCOPED_TRACE(pieceBytes);
    FlashromOutputReader reader;
    int64_t previous = 0, longestStep = 0;
    // A step of zero would never end, so the whole length is used in its place.
    for (size_t at = 0; at < output.size(); at += pieceBytes ? pieceBytes : output.size()) {
      reader.Take(std::string_view(output).substr(at, pieceBytes ? pieceBytes : output.size()));
      longestStep = std::max(longestStep, reader.facts().blocksDone - previous);
      previous = reader.facts().blocksDone;
    }
    reader.Finish();
    // The last block ends at 0x3fffff, and the count is the address after it, 0x400000.
    EXPECT_EQ(reader.facts().blocksDone, 4 << 20);
    EXPECT_TRUE(reader.facts().eraseWriteDone);
    // With ", " between blocks, their state letters are 21 characters apart, so a piece this short
    // completes one block at most, which is 4096 bytes. Larger pieces may complete many at once.
    if (pieceBytes > 0 && pieceBytes < 20) {
      EXPECT_LE(longestStep, 4096);
    }
  }
}

TEST(FlashromOutput, ReadsAnEraseBlock) {
  // last is the block's final address, itself included. Whatever follows the state letter is
  // ignored, even words run on without a space, but a missing letter, an X or an address without
  // digits means that it is no block.
  struct Case {
    const char* text;
    bool isBlock;
    int64_t last;
    char state;
  } cases[] = {
      {"0x000000-0x000fff:W", true, 0xfff, 'W'},
      {"0xff0000-0xffffff:S, ", true, 0xffffff, 'S'},
      {"0x000000-0x000fff:WAt least part", true, 0xfff, 'W'},
      {"0x001000-0x000fff:W", false, 0, 0},  // ends before it begins
      {"0x000000-0x000fff:X", false, 0, 0},
      {"0x000000-0x000fff", false, 0, 0},
      {"0x-0x1:W", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t first = 0, last = 0;
    char state = 0;
    EXPECT_EQ(ReadEraseBlock(c.text, first, last, state), c.isBlock);
    // The outputs are compared only after a successful read; for refused text nothing is expected
    // of them.
    if (c.isBlock) {
      EXPECT_EQ(last, c.last);
      EXPECT_EQ(state, c.state);
    }
  }
}

TEST(FlashromOutput, TellsEachFailureApart) {
  struct Case {
    const char* transcript;
    // A pointer to member lets each row name the one fact that its transcript must set.
    bool FlashromFacts::*fact;
  } cases[] = {
      {"write_protected", &FlashromFacts::writeProtected},
      {"no_chip", &FlashromFacts::noChip},
      {"unknown_chip", &FlashromFacts::unknownChipName},
      {"unknown_programmer", &FlashromFacts::unknownProgrammer},
      {"ch341a_absent", &FlashromFacts::programmerFailed},
      {"ft2232_absent", &FlashromFacts::programmerFailed},
      {"serprog_absent", &FlashromFacts::programmerFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transcript);
    const test::Transcript transcript = ReadTranscript(c.transcript);
    // Makes sure that the transcript is of a run that failed.
    EXPECT_NE(transcript.exitStatus, 0);
    // Pieces of 5 bytes cut through the telling words, which must still be recognised.
    const FlashromFacts facts = Read(transcript.output, 5);
    EXPECT_TRUE(facts.*c.fact);
    EXPECT_FALSE(facts.eraseWriteDone);
  }
}

TEST(FlashromOutput, KeepsTheProgrammersOwnWordsAndTheChipLeftUnchanged) {
  EXPECT_EQ(Read(ReadTranscript("ch341a_absent").output).programmerCause,
            "Couldn't open device 1a86:5512.");
  const FlashromFacts facts = Read(ReadTranscript("write_protected").output);
  EXPECT_TRUE(facts.chipUnchanged);
  EXPECT_EQ(facts.failedAddress, 0);
}

}  // namespace
}  // namespace imagegen::burn
