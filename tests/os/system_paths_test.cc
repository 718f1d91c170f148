// What each system's file system does its own way, seen through the core and the command line:
// names in any language, both folder separators and drive letters, links between the outputs,
// and sizes past 4 GiB.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "model/directory_listing.h"
#include "model/errors.h"
#include "model/image_list.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "output/image_tables.h"
#include "output/image_writer.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::Quoted;
using test::RunImagegenCli;

using test::Utf8Path;

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void MakeFile(const std::string& path, size_t bytes) {
  std::ofstream(Utf8Path(path), std::ios::binary) << std::string(bytes, 'a');
}

// Latin with marks, Cyrillic, Japanese, and a character outside the 16-bit plane.
const std::vector<std::string> kNames = {"Ünïcödé.ogg", "Песня.mp3", "日本の歌.wav",
                                         "a\xF0\x9F\x98\x80"
                                         "b.ogg"};

class SystemPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(Utf8Path(music));
    for (size_t i = 0; i < kNames.size(); ++i)
      MakeFile(os::JoinPath(music, kNames[i]), 700 * (i + 1));
  }
  test::ScratchFolder dir;
  const std::string music = dir / "música";
};

TEST_F(SystemPaths, NamesInAnyLanguageAreListedAndRead) {
  std::vector<std::string> expected = kNames;
  std::sort(expected.begin(), expected.end(), NameLessIgnoringCase);
  EXPECT_EQ(expected, ListImageFiles(music));
  for (size_t i = 0; i < kNames.size(); ++i) {
    InputFile file;
    ASSERT_TRUE(file.Open(os::JoinPath(music, kNames[i]))) << kNames[i];
    EXPECT_EQ(int64_t(700 * (i + 1)), file.size()) << kNames[i];
  }
}

TEST_F(SystemPaths, CommandLineTakesNamesInAnyLanguage) {
  const std::string image = dir / "образ.img";
  const auto run =
      RunImagegenCli("write --preset rp_spi -o " + Quoted(image) + " " + Quoted(music));
  ASSERT_EQ(0, run.status) << run.output;
  const std::string report = test::ReadFileText(Utf8(Utf8Path(image + ".report.txt")));
  for (const std::string& name : kNames) {
    EXPECT_NE(std::string::npos, run.output.find(os::JoinPath(music, name))) << run.output;
    EXPECT_NE(std::string::npos, report.find(os::JoinPath(music, name) + "\r\n")) << report;
  }
  EXPECT_EQ(std::string::npos, report.find("\r\r\n"));
  EXPECT_TRUE(std::filesystem::exists(Utf8Path(image + "_with_spare.img")));
  const auto verify =
      RunImagegenCli("verify " + Quoted(image) + " --preset rp_spi --files " + Quoted(music));
  EXPECT_EQ(0, verify.status) << verify.output;
}

// What the command line prints goes to a file as UTF-8, each name joined to its folder with the
// system's separator and each line ended as the system's text files end.
TEST_F(SystemPaths, PrintedNamesReachAFileAsUtf8) {
  const std::string printed = dir / "info.txt";
  RunImagegenCli("info " + Quoted(music) + " > " + Quoted(printed));
#ifdef _WIN32
  const std::string lineEnd = "\r\n";
#else
  const std::string lineEnd = "\n";
#endif
  const std::string text = test::ReadFileText(printed);
  for (const std::string& name : kNames)
    EXPECT_NE(std::string::npos, text.find(os::JoinPath(music, name) + ": ")) << text;
  EXPECT_NE(std::string::npos, text.find("will not play" + lineEnd)) << text;
  // Every line ends so, once: no bare LF, no CR CR LF.
  size_t lineEnds = 0;
  for (size_t at = text.find(lineEnd); at != std::string::npos; at = text.find(lineEnd, at + 1))
    ++lineEnds;
  EXPECT_EQ(size_t(std::count(text.begin(), text.end(), '\n')), lineEnds) << text;
  EXPECT_EQ(std::string::npos, text.find("\r\r")) << text;
}

TEST_F(SystemPaths, OutputsAreReplacedButALinkBetweenThemIsRefused) {
  const std::string image = dir / "x.img";
  const std::string write = "write --preset rp_spi -o " + Quoted(image) + " " + Quoted(music);
  ASSERT_EQ(0, RunImagegenCli(write).status);
  // The three outputs are three files: a second write replaces them.
  const auto again = RunImagegenCli(write);
  ASSERT_EQ(0, again.status) << again.output;
  std::filesystem::remove(Utf8Path(image + ".report.txt"));
  std::filesystem::create_hard_link(Utf8Path(image), Utf8Path(image + ".report.txt"));
  const auto linked = RunImagegenCli(write);
  EXPECT_EQ(1, linked.status);
  EXPECT_NE(std::string::npos, linked.output.find("are one file on disk")) << linked.output;
}

TEST_F(SystemPaths, DriveLettersAndBackslashesNameFolders) {
#ifndef _WIN32
  GTEST_SKIP() << "drive letters and backslashes between folders are Windows' own";
#endif
  // C:\...\música\ with a drive letter, backslashes and a separator at the end.
  const std::string folder = Utf8(std::filesystem::absolute(Utf8Path(music)).make_preferred());
  ASSERT_EQ(':', folder[1]) << folder;
  EXPECT_EQ(folder + "\\" + kNames[0], os::JoinPath(folder + "\\", kNames[0]));
  const std::string image = Utf8(Utf8Path(dir / "drive.img").make_preferred());
  const auto run =
      RunImagegenCli("write --preset rp_spi -o " + Quoted(image) + " " + Quoted(folder + "\\"));
  ASSERT_EQ(0, run.status) << run.output;
  // The four files listed, each named in a warning too (they are no songs), then "Wrote ..." and
  // the playing time.
  EXPECT_EQ(10, int(std::count(run.output.begin(), run.output.end(), '\n'))) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Playing time: 0:00.000 (0 files); 4 files will not play"))
      << run.output;
}

TEST(SystemFiles, SourceLargerThan4GiBKeepsItsWholeSize) {
  test::ScratchFolder dir;
  const std::string path = dir / "huge.wav";
  const int64_t size = (int64_t{1} << 32) + 1000;
  // Sparse: 4 GiB of nothing, then three bytes to find at the end.
  test::WriteSparseFile(path, size - 3);
  std::ofstream(path, std::ios::binary | std::ios::app) << "END";
  InputFile file;
  ASSERT_TRUE(file.Open(path));
  EXPECT_EQ(size, file.size());
  char end[3] = {};
  EXPECT_EQ(3u, file.ReadAt(size - 3, end, 3));
  EXPECT_EQ("END", std::string(end, 3));
  file.Close();
  // Taken for its size modulo 2^32 it would fit as 1,000 bytes: the plan measures it anew.
  DeviceSettings settings;
  DeviceLayout layout;
  ImageList list;
  test::RecordingProgress hooks;
  RecalcLayout(settings, list, layout);
  list.Append(path, 2);
  try {
    PlanImage({dir / "out.img", settings, list, hooks});
    FAIL() << "a file of 4 GiB was planned onto a 512 MBytes device";
  } catch (const UserError& e) {
    EXPECT_NE(std::string::npos, std::string(e.what()).find("needs 8388610 sectors")) << e.what();
  }
}

}  // namespace
}  // namespace imagegen
