// With SOURCE_DATE_EPOCH set, the same inputs give the same three files byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::Pattern;
using test::Quoted;
using test::ReadFileBytes;
using test::ScratchFolder;
using test::WriteFileBytes;

TEST(ReproducibleBuild, SourceDateEpochGivesTheSameThreeFiles) {
  ScratchFolder folder;
  WriteFileBytes(folder / "in/one.ogg", Pattern(3000));
  WriteFileBytes(folder / "in/two.ogg", Pattern(700, 5));
  const std::string image = folder / "player.img";
  const std::string files[] = {image, image + ".report.txt", image + "_with_spare.img"};
  // 86399 seconds after the epoch: the last second of 1 January 1970, in UTC whatever the zone.
  const std::string write = "env SOURCE_DATE_EPOCH=86399 TZ=Pacific/Kiritimati LC_ALL=C " +
                            std::string(IMAGEGEN_CLI) + " write --boot rp_nand --size 8M -o " +
                            Quoted(image) + " " + Quoted(folder / "in");

  std::vector<uint8_t> first[3];
  ASSERT_EQ(0, std::system((write + " >/dev/null 2>&1").c_str()));
  for (int i = 0; i < 3; ++i) first[i] = ReadFileBytes(files[i]);
  for (const std::string& file : files) std::filesystem::remove(file);
  ::sleep(1);  // a clock of the machine would now give another second
  ASSERT_EQ(0, std::system((write + " >/dev/null 2>&1").c_str()));
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(first[i].empty()) << files[i];
    EXPECT_TRUE(first[i] == ReadFileBytes(files[i])) << files[i] << " differs between the writes";
  }
  const std::string report(first[1].begin(), first[1].end());
  EXPECT_EQ(0u, report.find("Starting KT5428 Image Creation at 01/01/70 23:59:59\r\n")) << report;
  EXPECT_NE(std::string::npos, report.find("\r\nCreation finished at 01/01/70 23:59:59\r\n"))
      << report;
}

}  // namespace
}  // namespace imagegen
