// Bad input that only POSIX systems can make, beside fault_input_test.cc: pipes in place of
// files, links among the outputs, the system's status pages, sparse files of a terabyte and
// limits set by the shell; and the list's ten thousand files, which take minutes under wine.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>

#include "check/image_check.h"
#include "cli_runner.h"
#include "fault_support.h"
#include "model/image_write_lock.h"
#include "model/source_file.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

// Whether a file is read through when it is added or measured by its size alone, a pipe is
// refused with the same message, and never waited on.
TEST_F(BadInput, ASourceThatIsAPipe) {
  ASSERT_EQ(0, ::mkfifo((folder_ / "pipe.ogg").c_str(), 0600));
  for (const Measuring measuring : {Measuring::readThrough, Measuring::bySize}) {
    SCOPED_TRACE(measuring == Measuring::bySize ? "by size" : "read through");
    const Outcome o = Attempt(SmallSpiDevice(), {folder_ / "pipe.ogg"}, measuring);
    EXPECT_EQ("Not a regular file: " + folder_ / "pipe.ogg", o.error);
    ExpectNoOutputs();
  }
}

// A listed file that is a pipe by the time of the write: refused before any file is created,
// naming the file.
TEST_F(BadInput, ASourceReplacedByAPipeBetweenAddAndWrite) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  const Outcome o = AddThenWrite(song, [&] {
    std::filesystem::remove(song);
    ::mkfifo(song.c_str(), 0600);
  });
  EXPECT_EQ("Not a regular file: " + song +
                " (it was listed, but is now a pipe or a device; add it again or clear the image)",
            o.error);
  ExpectNoOutputs();
}

// Every output name is checked before any file is made, so that a write that planning allows
// does not fail half-way, and nothing that is not a regular file is opened for writing (a pipe
// would block the write for ever).
TEST_F(BadInput, OutputPathsThatCannotBeWrittenAreRefusedInPlanning) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  const auto folder = [&](const std::string& path) { std::filesystem::create_directory(path); };
  const auto pipe = [&](const std::string& path) { ::mkfifo(path.c_str(), 0600); };
  // The image's and the report's names fit, and so do their temporary names; the spare copy's
  // temporary name does not.
  const std::string longName(236, 'n');
  const struct {
    std::string image;
    std::function<void()> prepare;
    std::string error;
  } cases[] = {
      {folder_ / "no-such-folder/x.img", [] {},
       "File not found: " + folder_ / "no-such-folder" + " (No such file or directory)"},
      {folder_ / "sub/", [&] { folder(folder_ / "sub"); },
       "The output name '" + folder_ / "sub/" +
           "' names a folder; give a file name for the image, such as player.img"},
      {folder_.path() + "/.", [] {},
       "The output name " + folder_.path() +
           "/. is a folder; give a file name for the image, such as player.img"},
      {folder_ / "d.img", [&] { folder(folder_ / "d.img"); },
       "The output name " + folder_ / "d.img" + " is a folder"},
      {folder_ / "r.img", [&] { folder(folder_ / "r.img.report.txt"); },
       "The output name " + folder_ / "r.img.report.txt" + " is a folder"},
      {folder_ / "s.img", [&] { folder(folder_ / "s.img_with_spare.img"); },
       "The output name " + folder_ / "s.img_with_spare.img" + " is a folder"},
      {folder_ / "p.img", [&] { pipe(folder_ / "p.img_with_spare.img"); },
       "The output name " + folder_ / "p.img_with_spare.img" +
           " is taken by something other than a regular file (a pipe or a device); remove it "
           "or choose another image name"},
      {folder_ / "q.img", [&] { pipe(folder_ / "q.img"); },
       "The output name " + folder_ / "q.img" + " is taken by something other than"},
      {folder_ / longName, [] {},
       "File name too long: " + folder_ / (longName + "_with_spare.img")},
  };
  for (const auto& c : cases) {
    c.prepare();
    const auto before = std::distance(std::filesystem::directory_iterator(folder_.path()), {});
    const Outcome o = AttemptThreeFiles(c.image, SmallSpiDevice(), {song}, hooks_);
    EXPECT_EQ(0u, o.error.rfind(c.error, 0)) << c.image << "\n" << o.error;
    EXPECT_EQ(o.openBefore, o.openAfter);
    EXPECT_EQ(before, std::distance(std::filesystem::directory_iterator(folder_.path()), {}))
        << "a file was made for " << c.image;
  }
}

TEST_F(BadInput, AnOutputFileAsSourceOrBootFileIsRefusedAndKept) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  ASSERT_EQ("", Attempt(SmallSpiDevice(), {song}).error);
  std::filesystem::create_symlink(image_, folder_ / "link.ogg");
  const std::string outputs[] = {image_, ReportPath(image_), SparePath(image_),
                                 folder_ / "link.ogg", folder_ / "./x.img"};
  std::vector<uint8_t> before[3];
  for (int i = 0; i < 3; ++i) before[i] = ReadFileBytes(outputs[i]);
  for (size_t k = 0; k < std::size(outputs); ++k) {
    const std::string& output = outputs[k];
    const std::string replaced = k < 3 ? output : image_;  // the link and "./" name the image
    const std::string rest =
        " is the file " + replaced + " that this write would replace; choose another image name";
    Outcome o = Attempt(SmallSpiDevice(), {song, output});
    EXPECT_EQ("UserError", o.errorKind) << output;
    EXPECT_EQ("The listed file " + output + rest, o.error);

    DeviceSettings boot = SmallSpiDevice();
    boot.bootChoice = BootChoice::bootFile;
    boot.bootFileName = output;
    o = Attempt(boot, {song});
    EXPECT_EQ("The boot code file " + output + rest, o.error);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(before[i] == ReadFileBytes(outputs[i])) << outputs[i];
  }
}

// A link among the three outputs would make one overwrite another: the spare copy would empty
// the image, the report would land inside it, and the write would still end as if all went
// well.
TEST_F(BadInput, OutputsThatAreOneFileOnDiskAreRefused) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  ASSERT_EQ("", Attempt(SmallSpiDevice(), {song}).error);
  const std::vector<uint8_t> image = ReadFileBytes(image_);
  std::filesystem::remove(SparePath(image_));
  std::filesystem::create_symlink(image_, SparePath(image_));
  Outcome o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("The files " + image_ + " and " + SparePath(image_) +
                " are one file on disk; remove the link or choose another image name",
            o.error);
  EXPECT_TRUE(image == ReadFileBytes(image_));

  std::filesystem::remove(SparePath(image_));
  std::filesystem::remove(ReportPath(image_));
  std::filesystem::create_hard_link(image_, ReportPath(image_));
  o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("UserError", o.errorKind) << o.error;
  EXPECT_TRUE(image == ReadFileBytes(image_));
}

// A second write of an image that another run is writing is refused, naming the image, and
// leaves that run's files alone; the lock goes with the run that held it.
TEST_F(BadInput, ASecondWriteOfTheSameImageIsRefused) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  ASSERT_EQ("", Attempt(SmallSpiDevice(), {song}).error);
  const std::vector<uint8_t> image = ReadFileBytes(image_);
  const std::string other = WriteFileBytes(folder_ / "other.ogg", Pattern(5000));
  {
    const ImageWriteLock running(image_);  // this process is the other run
    const auto run = RunImagegenCli("write --boot empty --memory spi --size 1M --block 8K -o " +
                                    Quoted(image_) + " " + Quoted(other));
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos,
              run.output.find("imagegen-cli: The image " + image_ +
                              " is being written by another run of the program; wait until it "
                              "has finished, or choose another image name"))
        << run.output;
    EXPECT_TRUE(image == ReadFileBytes(image_));
  }
  EXPECT_FALSE(Exists(image_ + ".lock"));
  const auto run = RunImagegenCli("write --boot empty --memory spi --size 1M --block 8K -o " +
                                  Quoted(image_) + " " + Quoted(other));
  EXPECT_EQ(0, run.status) << run.output;

  // Two runs at once: whichever order they take, each "Wrote" stands for a whole image that
  // verifies, and no mix of the two is left.
  const std::string both =
      "write --boot empty --memory spi --size 1M --block 8K -o " + Quoted(image_) + " ";
  const auto pair = RunShell(std::string(IMAGEGEN_CLI) + " " + both + Quoted(song) + " & " +
                             IMAGEGEN_CLI + " " + both + Quoted(other) + "; wait");
  EXPECT_NE(std::string::npos, pair.output.find("Wrote")) << pair.output;
  const ImageCheck check = Verify(SmallSpiDevice());
  EXPECT_TRUE(check.ok()) << check.fault;
}

// A file whose size says something other than its content, as the system's status pages do,
// is refused when it is added: it could not be copied as measured.
TEST_F(BadInput, AFileWhoseSizeIsNotItsContent) {
  if (!Exists("/proc/cpuinfo")) GTEST_SKIP() << "no /proc here";
  for (const Measuring measuring : {Measuring::readThrough, Measuring::bySize}) {
    Outcome o = Attempt(SmallSpiDevice(), {"/proc/cpuinfo"}, measuring);
    EXPECT_EQ("UserError", o.errorKind);
    EXPECT_EQ(
        "File size does not match its content: /proc/cpuinfo (it says 0 bytes, but holds more; "
        "copy it to a regular file first and add the copy)",
        o.error);
    ExpectNoOutputs();
  }
  for (const char* write : {"write --dry-run", "write"}) {
    const auto run = RunImagegenCli(std::string(write) + " --boot empty -o " + Quoted(image_) +
                                    " /proc/cpuinfo");
    EXPECT_EQ(1, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("File size does not match its content"))
        << run.output;
    ExpectNoOutputs();
  }
}

// A file too large for the device is refused by its size, without being read: a terabyte
// read through would hold this test up for hours.
TEST_F(BadInput, AHugeFileIsRefusedWithoutReadingIt) {
  const std::string huge = folder_ / "huge.ogg";
  WriteFileBytes(huge, {});
  std::filesystem::resize_file(huge, uintmax_t{1} << 40);  // sparse: takes no room
  Outcome o = Attempt(SmallSpiDevice(), {huge});
  EXPECT_FALSE(o.added);
  EXPECT_EQ("Not enough space on device", o.refusal);
  // The window's file information measures it the same way.
  DeviceLayout layout;
  RecalcLayout(SmallSpiDevice(), ImageList(), layout);
  EXPECT_EQ(INT32_MAX, CountSectors(huge, layout));
}

// Inputs of any size, read by the command line under a limit of its address space: 64 MiB
// beyond the 16 MiB it is given to start (measured, it starts within 8 MiB).
// What cannot belong to the device is refused by its length, reading stops at the first fault,
// and a report is read a line at a time; a terabyte read through would hold this test up for
// minutes, and a report read whole would not fit.
TEST(BoundedInput, CommandsStayWithinTheDeviceAndSixtyFourMebibytes) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves far more address space than any limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  GTEST_SKIP() << "a sanitizer reserves far more address space than any limit allows";
#endif
#endif
  ScratchFolder folder;
  const std::string song = WriteFileBytes(folder / "song.ogg", Pattern(100000));
  const std::string sound = folder / "x.img";
  const auto sparse = [&](const std::string& name, const std::string& from, int64_t size) {
    const std::string path = folder / name;
    std::filesystem::copy_file(from, path);
    std::filesystem::resize_file(path, uintmax_t(size));  // the rest takes no room
    return path;
  };
  const auto beside = [&](const std::string& name, const std::string& report) {
    std::filesystem::copy_file(sound, folder / name);
    WriteFileText(ReportPath(folder / name), report);
    return folder / name;
  };
  ASSERT_EQ(
      0, RunImagegenCli("write --preset rp_spi -o " + Quoted(sound) + " " + Quoted(song)).status);
  const std::string report = ReadFileText(ReportPath(sound));
  const std::string empty = WriteFileText(folder / "empty", "");
  const std::string huge = sparse("huge.img", empty, int64_t{1} << 40);
  const int64_t dumpBytes = int64_t{1100} * 1000 * 1000 * 1000 / 528 * 528;
  const std::string dump = sparse("huge_dump.bin", SparePath(sound), dumpBytes);
  const std::string longLine = beside("long.img", report.substr(0, report.find("Files:") + 8));
  std::filesystem::resize_file(ReportPath(longLine), uintmax_t{1} << 30);
  const std::string padded = beside("padded.img", report);
  std::filesystem::resize_file(ReportPath(padded), uintmax_t{1} << 30);
  std::mt19937 random(24);
  std::vector<uint8_t> noise(8 << 20);
  for (uint8_t& byte : noise) byte = uint8_t(random());
  const std::string randomImage = WriteFileBytes(folder / "random.img", noise);
  WriteFileBytes(ReportPath(folder / "random_report.img"), noise);
  std::filesystem::copy_file(sound, folder / "random_report.img");
  const std::string hugeList = sparse("huge.list", empty, int64_t{1} << 30);

  const std::string device = " --preset rp_spi";
  const std::string tooLong = "bytes long, more than the whole device";
  const struct {
    std::string arguments;
    int status;
    std::string message;
  } cases[] = {
      {"verify " + Quoted(huge) + device, 1,
       "FAULT: The image is 1099511627776 " + tooLong + ", 16777216 bytes (32768 sectors)"},
      {"verify " + Quoted(dump) + device, 1,
       "FAULT: The dump is " + std::to_string(dumpBytes) + " " + tooLong +
           " read back with its spare bytes, 17301504 bytes (32768 sectors of 528 bytes)"},
      {"extract " + Quoted(dump) + " " + Quoted(folder / "out1") + device, 1,
       "nothing was taken out"},
      {"extract " + Quoted(dump) + " " + Quoted(folder / "out2") + device + " --force", 1,
       "Extracted 1 files that could be read from the damaged image"},
      {"extract " + Quoted(huge) + " " + Quoted(folder / "out3") + device + " --force", 1,
       "Extracted 0 files that could be read from the damaged image"},
      {"verify " + Quoted(longLine) + device, 1,
       "FAULT: Line 16 of the report " + ReportPath(longLine) +
           " is longer than the 98316 bytes of any line the writer makes"},
      {"verify " + Quoted(padded) + device, 0, "names compared with " + ReportPath(padded)},
      {"verify " + Quoted(folder / "random_report.img") + device, 1,
       " of the report " + ReportPath(folder / "random_report.img") + " is longer than"},
      {"verify " + Quoted(randomImage) + device, 1, "FAULT: "},
      {"extract " + Quoted(randomImage) + " " + Quoted(folder / "out4") + device + " --force", 1,
       "Extracted 0 files"},
      {"write -o " + Quoted(folder / "w1.img") + device + " " + Quoted(huge), 1,
       "imagegen-cli: Not enough space on device"},
      {"write -o " + Quoted(folder / "w2.img") + " --list " + Quoted(hugeList), 1,
       "larger than 64 MiB, which no image list is"},
      {"verify " + Quoted(sound) + " --list " + Quoted(hugeList), 1,
       "larger than 64 MiB, which no image list is"},
      {"write --verify -o " + Quoted(folder / "w3.img") + device + " " + Quoted(song), 0, "OK: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CliRun run = RunShell("ulimit -v " + std::to_string((64 + 16) * 1024) + "; exec " +
                                std::string(IMAGEGEN_CLI) + " " + c.arguments);
    EXPECT_EQ(c.status, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(c.message)) << run.output;
  }
}

// Control bytes in a path cannot break or forge a line of the report or of the list.
TEST_F(BadInput, ControlBytesInAPathAreShownAsHex) {
  const std::string song = WriteFileBytes(folder_ / "a\r\nFiles\tb.ogg", Pattern(700));
  ASSERT_EQ("", Attempt(SmallSpiDevice(), {song}).error);
  const std::vector<uint8_t> bytes = ReadFileBytes(ReportPath(image_));
  const std::string report(bytes.begin(), bytes.end());
  const std::string shown = folder_ / "a\\x0D\\x0AFiles\\x09b.ogg";
  EXPECT_NE(std::string::npos, report.find("A__FI001.OGG : " + shown + "\r\n")) << report;
  EXPECT_EQ(std::string::npos, report.find("\r\nFiles\t"));
  ImageList list;
  list.Append(song, 2);
  EXPECT_EQ(shown + " --> will be A__FI001.OGG", list.Line(0));
  const ImageCheck check = Verify(SmallSpiDevice());
  EXPECT_TRUE(check.ok()) << check.fault;
  EXPECT_EQ(ReportPath(image_), check.namesComparedWith);
}

// A name longer than the system takes says so, rather than that the file is missing.
TEST_F(BadInput, APathTooLongForTheSystem) {
  const std::string tooLong = folder_ / (std::string(300, 'n') + ".ogg");
  const Outcome o = Attempt(SmallSpiDevice(), {tooLong});
  EXPECT_EQ("File name too long", o.message) << o.error;
  EXPECT_EQ(tooLong, o.path);
}

// Here rather than beside the other limits of the list: the same ten thousand files take
// minutes under wine, longer than the Windows tests may run.
TEST_F(BadInput, TheTenThousandAndFirstFile) {
  std::vector<std::string> sources;
  for (int i = 0; i <= 10000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d", i);
    sources.push_back(WriteFileBytes(folder_ / ("in/" + std::string(name)), {uint8_t(i)}));
  }
  DeviceSettings settings;
  settings.bootChoice = BootChoice::emptyBoot;
  Outcome o = Attempt(settings, sources);
  EXPECT_FALSE(o.added);
  EXPECT_EQ("The image holds at most 10000 files", o.refusal);
  ExpectNoOutputs();

  sources.pop_back();
  ASSERT_EQ("", Attempt(settings, sources).error);
  const ImageCheck check = Verify(settings, sources);
  EXPECT_TRUE(check.ok()) << check.fault;
  ASSERT_EQ(10000u, check.files.size());
  EXPECT_EQ("F099~7PS.", check.files[9999].shortName);  // the names stay distinct past 999

  const auto run = RunImagegenCli("write --boot empty -o " + Quoted(folder_ / "cli.img") + " " +
                                  Quoted(folder_ / "in"));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ(
      "imagegen-cli: The image holds at most 10000 files: " + folder_ / "in/f10000 was not added\n",
      run.output);
  EXPECT_FALSE(Exists(folder_ / "cli.img"));
}

}  // namespace
}  // namespace imagegen
