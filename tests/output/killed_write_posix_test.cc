// A write killed halfway leaves its temporary files, and the note of them in its lock file; the
// next write of the image removes exactly those, says so, and leaves alone whatever is not
// plainly that write's: a link, another user's file, a name of another image, or files of a
// process that still runs.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli_runner.h"
#include "fault_support.h"
#include "model/write_record.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

// A disk on which the process is killed, as by the user or the system, at its second write:
// the image and its spare copy are then part written.
class KillingDisk : public os::Disk {
 public:
  std::error_code Write(os::File& file, const void* data, size_t count) override {
    if (++writes_ == 2) ::kill(::getpid(), SIGKILL);
    return Disk::Write(file, data, count);
  }

 private:
  int writes_ = 0;
};

class KilledWrite : public BadInput {
 protected:
  // Writes the image in a child process, which is killed halfway through.
  void WriteKilledHalfway(const std::vector<std::string>& sources) {
    const pid_t child = ::fork();
    if (child == 0) {
      KillingDisk disk;
      os::DiskInUse inUse(disk);
      RecordingProgress hooks;
      AttemptThreeFiles(image_, SmallSpiDevice(), sources, hooks);
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write was not killed";
  }
  std::vector<std::string> PartialFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      const std::string name = entry.path().filename().string();
      if (name.ends_with(".partial")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // A process number that was in use a moment ago and is no longer.
  static uint64_t EndedProcess() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return uint64_t(child);
  }
};

TEST_F(KilledWrite, TheNextWriteRemovesWhatItLeftAndSaysSo) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(600000));
  WriteKilledHalfway({song});
  const std::vector<std::string> left = {"x.img.partial", "x.img.report.txt.partial",
                                         "x.img_with_spare.img.partial"};
  ASSERT_EQ(left, PartialFiles());
  ASSERT_TRUE(Exists(image_ + ".lock"));
  ExpectNoOutputs();

  const Outcome o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("", o.error);
  EXPECT_EQ(std::vector<std::string>{"Removed " + folder_ / "x.img.report.txt.partial" + ", " +
                                     folder_ / "x.img.partial" + " and " +
                                     folder_ / "x.img_with_spare.img.partial" +
                                     ", left behind by an earlier write of " + image_ +
                                     " that was stopped before it finished"},
            hooks_.messages);
  EXPECT_EQ(std::vector<std::string>{}, PartialFiles());
  EXPECT_FALSE(Exists(image_ + ".lock"));
  EXPECT_TRUE(Verify(SmallSpiDevice(), {song}).ok());

  // The command line says so too, and a second kill and write leave nothing either.
  WriteKilledHalfway({song});
  const CliRun run = RunImagegenCli("write --boot empty --memory spi --size 1M --block 8K -o " +
                                    Quoted(image_) + " " + Quoted(song));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Removed " + folder_ / "x.img.report.txt.partial"))
      << run.output;
  EXPECT_EQ(std::vector<std::string>{}, PartialFiles());
}

// A note of temporary names, as a killed write would leave it, naming what is not plainly that
// write's own: each stays as it is, and the write goes on beside them.
TEST_F(KilledWrite, OnlyPlainFilesOfThisUserAndThisImageAreRemoved) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  WriteFileText(folder_ / "victim.txt", "kept");
  const auto plant = [&](const std::string& name) { WriteFileText(folder_ / name, "left"); };
  ASSERT_EQ(0, ::symlink((folder_ / "victim.txt").c_str(), (folder_ / "x.img.partial").c_str()));
  ASSERT_EQ(0, ::link((folder_ / "victim.txt").c_str(), (folder_ / "x.img.1.partial").c_str()));
  plant("other.img.partial");
  plant("x.img.report.txt.partial");
  plant("x.img_with_spare.img.7.partial");
  const bool otherUser = ::geteuid() == 0;  // only root can give a file away
  if (otherUser) {
    plant("x.img_with_spare.img.partial");
    ASSERT_EQ(0, ::chown((folder_ / "x.img_with_spare.img.partial").c_str(), 65534, 65534));
  }
  std::string note = WriteRecordStart(EndedProcess());
  for (const char* name : {"x.img.partial", "x.img.1.partial", "other.img.partial", "victim.txt",
                           "x.img.report.txt.partial", "x.img_with_spare.img.partial",
                           "x.img_with_spare.img.7.partial"})
    note += WriteRecordLine(name);
  WriteFileText(image_ + ".lock", note);

  const Outcome o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("", o.error);
  ASSERT_EQ(1u, hooks_.messages.size());
  EXPECT_EQ("Removed " + folder_ / "x.img.report.txt.partial" + " and " +
                folder_ / "x.img_with_spare.img.7.partial" + ", left behind",
            hooks_.messages[0].substr(0, hooks_.messages[0].find(" by an")));
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::path(folder_ / "x.img.partial")));
  EXPECT_EQ("kept", ReadFileText(folder_ / "x.img.1.partial"));
  EXPECT_EQ("kept", ReadFileText(folder_ / "victim.txt"));
  EXPECT_EQ("left", ReadFileText(folder_ / "other.img.partial"));
  if (otherUser) {
    EXPECT_EQ("left", ReadFileText(folder_ / "x.img_with_spare.img.partial"));
  }
  EXPECT_TRUE(Verify(SmallSpiDevice(), {song}).ok());
}

// The note of a process that still runs is not a killed write's: the number has been given
// again, or the writer runs elsewhere on a shared folder.
TEST_F(KilledWrite, FilesNotedByARunningProcessStay) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  WriteFileText(folder_ / "x.img.partial", "left");
  WriteFileText(image_ + ".lock",
                WriteRecordStart(uint64_t(::getppid())) + WriteRecordLine("x.img.partial"));
  const Outcome o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("", o.error);
  EXPECT_EQ(std::vector<std::string>{}, hooks_.messages);
  EXPECT_EQ("left", ReadFileText(folder_ / "x.img.partial"));
}

}  // namespace
}  // namespace imagegen
