// The writer's output for the worked example, compared byte for byte with a hex dump that was
// reviewed by eye, rather than with bytes rebuilt by test code that mirrors the writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "test_support.h"

namespace imagegen {
namespace {

// The bytes of a "hexdump -C" listing: rows of 16 bytes at their offsets, "*" for rows equal to
// the one before up to the next offset, and the length alone on the last line. Lines that begin
// with "#" are comments.
std::vector<uint8_t> ReadHexDump(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::vector<uint8_t> bytes, row;
  bool repeat = false;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    if (line == "*") {
      repeat = true;
      continue;
    }
    std::istringstream fields(line.substr(0, line.find('|')));
    std::string word;
    fields >> word;
    const size_t offset = std::strtoul(word.c_str(), nullptr, 16);
    while (repeat && bytes.size() < offset) bytes.insert(bytes.end(), row.begin(), row.end());
    repeat = false;
    if (bytes.size() != offset)
      throw std::runtime_error("a row out of place in " + path + ": " + line);
    row.clear();
    while (fields >> word) row.push_back(uint8_t(std::strtoul(word.c_str(), nullptr, 16)));
    bytes.insert(bytes.end(), row.begin(), row.end());
  }
  return bytes;
}

TEST(GoldenImage, TheWorkedExampleIsWrittenByteForByteAsReviewed) {
  test::ScratchFolder folder;
  const std::vector<std::string> sources = {
      test::WriteFileBytes(folder / "first.ogg", std::vector<uint8_t>(1000, 'A')),
      test::WriteFileBytes(folder / "second.ogg", std::vector<uint8_t>(512, 'B')),
      test::WriteFileBytes(folder / "third.ogg", std::vector<uint8_t>(1025, 'C')),
  };
  test::WriteThreeFiles(folder / "example.img", test::SmallSpiDevice(), sources);

  const std::vector<uint8_t> expected =
      ReadHexDump(IMAGEGEN_TESTS_DIR "/golden/worked_example.hexdump");
  const std::vector<uint8_t> image = test::ReadFileBytes(folder / "example.img");
  ASSERT_EQ(56u * 512, expected.size()) << "the hex dump itself";
  const auto [mine, theirs] =
      std::mismatch(image.begin(), image.end(), expected.begin(), expected.end());
  const size_t at = size_t(mine - image.begin());
  EXPECT_TRUE(mine == image.end() && theirs == expected.end())
      << "the image differs from the hex dump at byte " << at << " (sector " << at / 512
      << "); it is " << image.size() << " bytes long, the dump " << expected.size();
}

}  // namespace
}  // namespace imagegen
