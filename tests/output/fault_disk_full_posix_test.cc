// A disk that really fills up, as fault_disk_full_test.cc's disk pretends to: a small tmpfs,
// where the test may mount one, and the command line under a file size limit. The mount and the
// limit are set in a child process, so that they leave the test process alone.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <sstream>

#include "check/image_check.h"
#include "check/image_check_files.h"
#include "cli_runner.h"
#include "fault_support.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

struct DiskFullCase {
  const char* fullWhile;  // the file being written when the disk is full
  int64_t tmpfsBytes;     // the space of the whole disk
};

// Runs work in a child process and returns the text it gives back; the child's exit is
// checked by the caller through the text (a crash gives "child ended abnormally").
std::string InChildProcess(const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    std::string text;
    try {  // nothing may leave the child but its text: it must not go on with the tests
      text = work();
    } catch (const std::exception& e) {
      text = std::string("exception: ") + e.what();
    } catch (...) {
      text = "exception";
    }
    [[maybe_unused]] const ssize_t wrote = ::write(pipeEnds[1], text.data(), text.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    text.append(buffer, size_t(got));
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child ended abnormally";
  return text;
}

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

ChildView WriteOnFullDisk(const DiskFullCase& c, const std::string& outputFolder,
                          const std::vector<std::string>& sources) {
  const std::string text = InChildProcess([&]() -> std::string {
    if (!MountSmallTmpfs(outputFolder, c.tmpfsBytes)) return "skip";
    const std::string image = outputFolder + "/x.img";
    RecordingProgress hooks;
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

class RealDiskFull : public ::testing::Test {
 protected:
  void CheckCase(const DiskFullCase& c, const std::vector<std::string>& sources) {
    std::vector<std::vector<uint8_t>> before;
    for (const std::string& s : sources) before.push_back(ReadFileBytes(s));
    const std::string outputs = folder_ / "out";
    std::filesystem::create_directory(outputs);
    const ChildView v = WriteOnFullDisk(c, outputs, sources);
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

TEST_F(RealDiskFull, WhileTheImageIsWritten) {
  CheckCase({"image", 64 * 1024}, {WriteFileBytes(folder_ / "song.ogg", Pattern(100000))});
}

TEST_F(RealDiskFull, WhileTheSpareCopyIsWritten) {
  // The image is 246 sectors (125,952 bytes), its spare copy 129,888 bytes.
  CheckCase({"spare", 160 * 1024}, {WriteFileBytes(folder_ / "song.ogg", Pattern(100000))});
}

TEST_F(RealDiskFull, WhileTheReportIsWritten) {
  // 160 files with long names give a report of about 40 KB, more than the image of 60 sectors;
  // its file lines are written before the image is created.
  std::vector<std::string> sources;
  for (int i = 0; i < 160; ++i)
    sources.push_back(WriteFileBytes(
        folder_ / ("file_" + std::to_string(i) + std::string(200, 'x') + ".ogg"), {}));
  CheckCase({"report", 20 * 1024}, sources);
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

}  // namespace
}  // namespace imagegen
