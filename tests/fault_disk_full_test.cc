// A disk that fills up while the image, the report or the spare copy is written: the write
// stops with "Disk full" naming that file, closes every file, and no source is touched. The
// disk fills through a file size limit (no privileges needed) and, where the test may mount,
// through a small tmpfs.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <sstream>

#include "check/image_check.h"
#include "check/image_check_files.h"
#include "cli_runner.h"
#include "fault_support.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

enum class Fill { fileSizeLimit, smallTmpfs };

struct DiskFullCase {
  const char* fullWhile;  // the file being written when the disk is full
  int64_t fileSizeLimit;  // bytes one file may grow to
  int64_t tmpfsBytes;     // or the space of the whole disk
};

// What the child saw: the outcome and the three files afterwards.
struct ChildView {
  std::string kind, message, path, imageCheck, error;
  int openBefore = -1, openAfter = -2;
  int64_t imageBytes = -1, reportBytes = -1, spareBytes = -1;  // -1: no such file
  bool skipped = false;
};

int64_t SizeOrMinusOne(const std::string& path) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  return error ? -1 : int64_t(size);
}

bool MountSmallTmpfs(const std::string& folder, int64_t bytes) {
  if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
  // Private mounts: the tmpfs lives and dies with the child and nobody else sees it.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const std::string options = "size=" + std::to_string(bytes);
  return ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

ChildView WriteOnFullDisk(Fill fill, const DiskFullCase& c, const std::string& outputFolder,
                          const std::vector<std::string>& sources) {
  const std::string text = InChildProcess([&]() -> std::string {
    if (fill == Fill::smallTmpfs && !MountSmallTmpfs(outputFolder, c.tmpfsBytes)) return "skip";
    if (fill == Fill::fileSizeLimit) {
      ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
      const rlimit limit{rlim_t(c.fileSizeLimit), rlim_t(c.fileSizeLimit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const std::string image = outputFolder + "/x.img";
    RecordingHooks hooks;
    const Outcome o = AttemptThreeFiles(image, SmallSpiDevice(), sources, hooks);
    std::string check = "none";
    if (SizeOrMinusOne(image) > 0) {
      check = CheckImageBytes(FileBytes(image), SmallSpiDevice()).fault;
      if (check.empty()) check = "OK";
    }
    std::ostringstream out;
    out << o.errorKind << '\n'
        << o.message << '\n'
        << o.path << '\n'
        << check << '\n'
        << o.error << '\n'
        << o.openBefore << ' ' << o.openAfter << ' ' << SizeOrMinusOne(image) << ' '
        << SizeOrMinusOne(ReportPath(image)) << ' ' << SizeOrMinusOne(SparePath(image));
    return out.str();
  });
  ChildView view;
  if (text == "skip") {
    view.skipped = true;
    return view;
  }
  std::istringstream in(text);
  std::getline(in, view.kind);
  std::getline(in, view.message);
  std::getline(in, view.path);
  std::getline(in, view.imageCheck);
  std::getline(in, view.error);
  in >> view.openBefore >> view.openAfter >> view.imageBytes >> view.reportBytes >> view.spareBytes;
  return view;
}

class DiskFull : public ::testing::TestWithParam<Fill> {
 protected:
  void CheckCase(const DiskFullCase& c, const std::vector<std::string>& sources) {
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& s : sources) before.push_back(ReadFileBytes(s));
    const std::string outputs = folder_ / "out";
    std::filesystem::create_directory(outputs);
    const ChildView v = WriteOnFullDisk(GetParam(), c, outputs, sources);
    if (v.skipped) GTEST_SKIP() << "no tmpfs can be mounted here (not root)";
    SCOPED_TRACE(c.fullWhile);
    EXPECT_EQ("FileError", v.kind);
    EXPECT_EQ("Disk full", v.message);
    const std::string image = outputs + "/x.img";
    const std::string expectedPath = std::string(c.fullWhile) == "image"    ? image
                                     : std::string(c.fullWhile) == "report" ? ReportPath(image)
                                                                            : SparePath(image);
    EXPECT_EQ(expectedPath, v.path);
    EXPECT_EQ(v.openBefore, v.openAfter) << "a file was left open";
    for (size_t i = 0; i < sources.size(); ++i)
      EXPECT_TRUE(before[i] == ReadFileBytes(sources[i])) << sources[i] << " changed";
    // A failed file leaves nothing under its name: no partial image can be burned by mistake.
    if (std::string(c.fullWhile) != "spare") {
      EXPECT_EQ(-1, v.imageBytes);
      EXPECT_EQ(-1, v.reportBytes);
      EXPECT_EQ(-1, v.spareBytes);
    } else {
      EXPECT_EQ("OK", v.imageCheck) << "the image was complete before the spare copy";
      // A script or a person reading the message knows what stands.
      EXPECT_NE(std::string::npos,
                v.error.find("; the image " + image + " and its report " + ReportPath(image) +
                             " were written, the spare copy was not"))
          << v.error;
      EXPECT_GT(v.reportBytes, 0);
      EXPECT_EQ(-1, v.spareBytes);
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

// The command line says so and exits 1; it does not claim the three files were written.
TEST(DiskFullCommandLine, ExitsWithTheMessage) {
  ScratchFolder folder;
  const std::string song = WriteFileBytes(folder / "song.ogg", Pattern(100000));
  const std::string image = folder / "x.img";
  // 64 blocks of 512 or 1024 bytes, whichever the shell counts: less than the image's 246 sectors.
  const CliRun run = RunShell("trap '' XFSZ; ulimit -f 64; exec " + std::string(IMAGEGEN_CLI) +
                              " write --preset rp_spi -o " + Quoted(image) + " " + Quoted(song));
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("imagegen-cli: Disk full: " + image + " (File too large)\n"))
      << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("Wrote")) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Fill, DiskFull, ::testing::Values(Fill::fileSizeLimit, Fill::smallTmpfs),
                         [](const auto& info) {
                           return info.param == Fill::fileSizeLimit ? std::string("FileSizeLimit")
                                                                    : std::string("SmallTmpfs");
                         });

}  // namespace
}  // namespace imagegen
