// With SOURCE_DATE_EPOCH set, the same inputs give the same three files byte for byte.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli_runner.h"
#include "os/clock.h"
#include "output/build_report.h"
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
#ifdef _WIN32
  const std::string environment = "set \"SOURCE_DATE_EPOCH=86399\" && ";
#else
  const std::string environment = "env SOURCE_DATE_EPOCH=86399 TZ=Pacific/Kiritimati LC_ALL=C ";
#endif
  const std::string write = environment + std::string(IMAGEGEN_CLI) +
                            " write --boot rp_nand --size 8M -o " + Quoted(image) + " " +
                            Quoted(folder / "in");

  std::vector<uint8_t> first[3];
  ASSERT_EQ(0, test::RunShell(write).status);
  for (int i = 0; i < 3; ++i) first[i] = ReadFileBytes(files[i]);
  for (const std::string& file : files) std::filesystem::remove(file);
  std::this_thread::sleep_for(std::chrono::seconds(1));  // a machine clock would now differ
  ASSERT_EQ(0, test::RunShell(write).status);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(first[i].empty()) << files[i];
    EXPECT_TRUE(first[i] == ReadFileBytes(files[i])) << files[i] << " differs between the writes";
  }
  const std::string report(first[1].begin(), first[1].end());
#ifdef _WIN32
  const std::string stamp = FormatTimestamp(os::UtcTime(86399));  // in the user's Windows format
#else
  const std::string stamp = "01/01/70 23:59:59";
#endif
  EXPECT_EQ(0u, report.find("Starting KT5428 Image Creation at " + stamp + "\r\n")) << report;
  EXPECT_NE(std::string::npos, report.find("\r\nCreation finished at " + stamp + "\r\n")) << report;
}

}  // namespace
}  // namespace imagegen
