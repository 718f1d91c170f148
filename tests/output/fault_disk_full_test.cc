// A disk that fills up while the image, the report or the spare copy is written: the write
// stops with "Disk full" naming that file, closes every file, and no source is touched. The
// test's disk fills in both ways a disk does: one file reaches the size a file may have, or the
// files together the room of the disk.
#include <gtest/gtest.h>

#include "check/image_check.h"
#include "check/image_check_files.h"
#include "fault_support.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

enum class Fill { fileSizeLimit, diskSpace };

struct DiskFullCase {
  const char* fullWhile;  // the file being written when the disk is full
  int64_t fileSizeLimit;  // bytes one file may grow to
  int64_t diskBytes;      // or the room of the whole disk
};

int64_t SizeOrMinusOne(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : int64_t(size);
}

class DiskFull : public ::testing::TestWithParam<Fill> {
 protected:
  void CheckCase(const DiskFullCase& c, const std::vector<std::string>& sources) {
    SCOPED_TRACE(c.fullWhile);
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& s : sources) before.push_back(ReadFileBytes(s));
    const std::string image = folder_ / "out/x.img";
    std::filesystem::create_directory(folder_ / "out");
    FaultyDisk disk;
    if (GetParam() == Fill::fileSizeLimit) {
      disk.fileSizeLimit = c.fileSizeLimit;
    } else {
      disk.freeBytes = c.diskBytes;
    }
    Outcome o;
    {
      const os::DiskInUse full(disk);
      RecordingProgress hooks;
      o = AttemptThreeFiles(image, SmallSpiDevice(), sources, hooks);
    }
    EXPECT_EQ("FileError", o.errorKind) << o.error;
    EXPECT_EQ("Disk full", o.message);
    const std::string expectedPath = std::string(c.fullWhile) == "image"    ? image
                                     : std::string(c.fullWhile) == "report" ? ReportPath(image)
                                                                            : SparePath(image);
    EXPECT_EQ(expectedPath, o.path);
    EXPECT_EQ(o.openBefore, o.openAfter) << "a file was left open";
    EXPECT_EQ(0, disk.openFiles()) << "a file was left open";
    for (size_t i = 0; i < sources.size(); ++i)
      EXPECT_TRUE(before[i] == ReadFileBytes(sources[i])) << sources[i] << " changed";
    // The files under their temporary names are gone with the write.
    EXPECT_EQ(int64_t(std::string(c.fullWhile) == "spare" ? 2 : 0),
              std::distance(std::filesystem::directory_iterator(folder_ / "out"), {}));
    // A failed file leaves nothing under its name: no partial image can be burned by mistake.
    if (std::string(c.fullWhile) != "spare") {
      EXPECT_EQ(-1, SizeOrMinusOne(image));
      EXPECT_EQ(-1, SizeOrMinusOne(ReportPath(image)));
      EXPECT_EQ(-1, SizeOrMinusOne(SparePath(image)));
    } else {
      const std::string fault = CheckImageBytes(FileBytes(image), SmallSpiDevice()).fault;
      EXPECT_EQ("", fault) << "the image was complete before the spare copy";
      // A script or a person reading the message knows what stands.
      EXPECT_NE(std::string::npos,
                o.error.find("; the image " + image + " and its report " + ReportPath(image) +
                             " were written, the spare copy was not"))
          << o.error;
      EXPECT_GT(SizeOrMinusOne(ReportPath(image)), 0);
      EXPECT_EQ(-1, SizeOrMinusOne(SparePath(image)));
    }
  }

  ScratchFolder folder_;
};

TEST_P(DiskFull, WhileTheImageIsWritten) {
  CheckCase({"image", 64 * 1024, 64 * 1024},
            {WriteFileBytes(folder_ / "song.ogg", Pattern(100000))});
}

TEST_P(DiskFull, WhileTheSpareCopyIsWritten) {
  // The image is 246 sectors (125,952 bytes), its spare copy 129,888 bytes.
  CheckCase({"spare", 126000, 160 * 1024}, {WriteFileBytes(folder_ / "song.ogg", Pattern(100000))});
}

TEST_P(DiskFull, WhileTheReportIsWritten) {
  // 160 files with long names give a report of about 40 KB, more than the image of 60 sectors;
  // its file lines are written before the image is created.
  std::vector<std::string> sources;
  for (int i = 0; i < 160; ++i)
    sources.push_back(WriteFileBytes(
        folder_ / ("file_" + std::to_string(i) + std::string(200, 'x') + ".ogg"), {}));
  CheckCase({"report", 31000, 20 * 1024}, sources);
}

// The system's own reason follows the message, as a real full disk gives it.
TEST(DiskFullMessage, CarriesTheSystemsReason) {
  ScratchFolder folder;
  const std::string song = WriteFileBytes(folder / "song.ogg", Pattern(100000));
  const std::string image = folder / "x.img";
  FaultyDisk disk;
  disk.freeBytes = 64 * 1024;
  const os::DiskInUse full(disk);
  RecordingProgress hooks;
  const Outcome o = AttemptThreeFiles(image, SmallSpiDevice(), {song}, hooks);
  EXPECT_EQ("Disk full: " + image + " (" + os::SystemError(os::DiskFailure::full).message() + ")",
            o.error);
}

INSTANTIATE_TEST_SUITE_P(Fill, DiskFull, ::testing::Values(Fill::fileSizeLimit, Fill::diskSpace),
                         [](const auto& info) {
                           return info.param == Fill::fileSizeLimit ? std::string("FileSizeLimit")
                                                                    : std::string("DiskSpace");
                         });

}  // namespace
}  // namespace imagegen
