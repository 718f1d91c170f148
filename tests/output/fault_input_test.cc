// Bad input and sources that change or fail under the program, on a test's disk where the
// system is to fail: each refused or handled with its message, no file of the process left
// open, no source touched. fault_input_posix_test.cc holds what only POSIX systems can make:
// pipes, links, the system's status pages and limits set by the shell.
#include <gtest/gtest.h>

#include "check/image_check.h"
#include "cli_runner.h"
#include "fault_support.h"
#include "model/output_file.h"
#include "model/source_file.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

// Whether a file is read through when it is added or measured by its size alone, the same
// sources are refused with the same messages.
TEST_F(BadInput, ASourceThatIsADirectory) {
  std::filesystem::create_directory(folder_ / "dir.ogg");
  for (const Measuring measuring : {Measuring::readThrough, Measuring::bySize}) {
    SCOPED_TRACE(measuring == Measuring::bySize ? "by size" : "read through");
    const Outcome o = Attempt(SmallSpiDevice(), {folder_ / "dir.ogg"}, measuring);
    EXPECT_EQ("File not found: " + folder_ / "dir.ogg", o.error);
    ExpectNoOutputs();
  }
}

// A listed file that is gone, a folder or a pipe by the time of the write: refused before any
// file is created, naming the file, and the earlier image of the name stays as it was.
TEST_F(BadInput, ASourceReplacedBetweenAddAndWrite) {
  const std::string song = folder_ / "song.ogg";
  const struct {
    const char* how;
    std::function<void()> replace;
    std::string error;
  } cases[] = {
      {"deleted", [&] { std::filesystem::remove(song); },
       "File not found: " + song +
           " (it was listed, but is gone; add it again or clear the image)"},
      {"a folder now",
       [&] {
         std::filesystem::remove(song);
         std::filesystem::create_directory(song);
       },
       "File not found: " + song +
           " (it was listed, but is gone; add it again or clear the image)"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove_all(song);
    WriteFileBytes(song, Pattern(3000));
    const Outcome o = AddThenWrite(song, c.replace);
    EXPECT_EQ(c.error, o.error) << c.how;
    ExpectNoOutputs();
  }
}

TEST_F(BadInput, ASourceThatGrowsBetweenAddAndWrite) {
  const std::string song = folder_ / "song.ogg";
  // Still fits: written with its new size.
  WriteFileBytes(song, Pattern(3000));
  Outcome o = AddThenWrite(song, [&] { WriteFileBytes(song, Pattern(9000)); });
  EXPECT_EQ("", o.error);
  EXPECT_TRUE(Verify(SmallSpiDevice(), {song}).ok());

  // No longer fits the device: refused before any file is created.
  std::filesystem::remove(image_);
  std::filesystem::remove(ReportPath(image_));
  std::filesystem::remove(SparePath(image_));
  WriteFileBytes(song, Pattern(3000));
  o = AddThenWrite(song, [&] { WriteFileBytes(song, Pattern(1100000)); });
  EXPECT_EQ("UserError", o.errorKind);
  EXPECT_EQ("Not enough space on device: " + song + " needs 2149 sectors, but only 1998 are left",
            o.error);
  ExpectNoOutputs();
}

TEST_F(BadInput, ASourceThatChangesWhileTheImageIsWritten) {
  const std::string song = folder_ / "song.ogg";
  for (const size_t newSize : {size_t(4000), size_t(100)}) {
    WriteFileBytes(song, Pattern(3000));
    const std::vector<uint8_t> changed = Pattern(newSize);
    Outcome o = AddThenWrite(song, [&] {
      hooks_.onProgressText = [&](const std::string& text) {
        if (text.rfind("Adding file", 0) == 0) WriteFileBytes(song, changed);
      };
    });
    EXPECT_EQ("File changed while the image was written: " + song, o.error);
    EXPECT_FALSE(Exists(SparePath(image_)));
    EXPECT_TRUE(changed == ReadFileBytes(song));
  }
}

// A source that cannot be read says so, naming it, whether the failure comes when it is added
// or while the image is written; the earlier image of the name stays as it was.
TEST_F(BadInput, ASourceThatCannotBeRead) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(100000));
  const std::string failure = "File input/output error: " + song + " (" +
                              os::SystemError(os::DiskFailure::unreadable).message() + ")";
  disk_.faultyPath = song;
  disk_.unreadableAt = 70000;
  Outcome o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("FileError", o.errorKind);
  EXPECT_EQ(failure, o.error);
  ExpectNoOutputs();

  disk_.unreadableAt = -1;
  ASSERT_EQ("", Attempt(SmallSpiDevice(), {song}).error);
  const std::vector<uint8_t> image = ReadFileBytes(image_);
  for (const int64_t offset : {int64_t(0), int64_t(70000), int64_t(99999)}) {
    SCOPED_TRACE(offset);
    o = AddThenWrite(song, [&] { disk_.unreadableAt = offset; });
    EXPECT_EQ(failure, o.error);
    EXPECT_TRUE(image == ReadFileBytes(image_));
    disk_.unreadableAt = -1;
  }
}

// A file whose content is other than its size says, as the system's status pages are, is
// refused when it is added: it could not be copied as measured.
TEST_F(BadInput, ASourceThatHoldsOtherThanItsSize) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  const std::string empty = WriteFileBytes(folder_ / "empty.ogg", {});
  const struct {
    std::string source;
    int64_t holds;
    Measuring measuring;
    std::string says;
  } cases[] = {
      {song, 2000, Measuring::readThrough, "it says 3000 bytes, but holds 2000"},
      {song, 3001, Measuring::readThrough, "it says 3000 bytes, but holds more"},
      {empty, 10, Measuring::readThrough, "it says 0 bytes, but holds more"},
      {empty, 10, Measuring::bySize, "it says 0 bytes, but holds more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    disk_.faultyPath = c.source;
    disk_.holdsBytes = c.holds;
    const Outcome o = Attempt(SmallSpiDevice(), {c.source}, c.measuring);
    EXPECT_EQ("UserError", o.errorKind);
    EXPECT_EQ("File size does not match its content: " + c.source + " (" + c.says +
                  "; copy it to a regular file first and add the copy)",
              o.error);
    ExpectNoOutputs();
  }
}

// A source that shrinks or grows after it was measured shows it by the bytes read while it is
// copied: the write stops naming it, and no output takes its name.
TEST_F(BadInput, ASourceThatShrinksOrGrowsWhileItIsCopied) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  for (const int64_t holds : {int64_t(0), int64_t(2999), int64_t(3001), int64_t(1000000)}) {
    SCOPED_TRACE(holds);
    const Outcome o = AddThenWrite(song, [&] {
      disk_.faultyPath = song;
      disk_.holdsBytes = holds;
    });
    EXPECT_EQ("File changed while the image was written: " + song, o.error);
    ExpectNoOutputs();
    disk_.holdsBytes = -1;
  }
}

// An output that cannot take its own name when it is complete: the write says which, and leaves
// no file under a temporary name.
TEST_F(BadInput, AnOutputThatCannotBeMovedIntoPlace) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  const std::string reason = os::SystemError(os::DiskFailure::accessDenied).message();
  for (const std::string& output : {image_, ReportPath(image_), SparePath(image_)}) {
    SCOPED_TRACE(output);
    disk_.renameFailsTo = NameOf(output);
    const Outcome o = Attempt(SmallSpiDevice(), {song});
    EXPECT_EQ("FileError", o.errorKind);
    EXPECT_EQ("File access denied", o.message);
    EXPECT_EQ(output, o.path);
    EXPECT_EQ(0u, o.error.rfind("File access denied: " + output + " (" + reason, 0)) << o.error;
    EXPECT_FALSE(Exists(output));
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      EXPECT_EQ(std::string::npos, entry.path().string().find(".partial")) << entry.path();
    RemoveOutputs();
  }
}

TEST_F(BadInput, StartSectorAndAccessTimeTexts) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  const struct {
    const char* text;
    int32_t value;        // when the text is a number
    const char* refusal;  // for the start sector, when the write is refused
  } cases[] = {
      {" 40", 40, nullptr},
      {"40 ", 0, "'40 ' is not a valid integer value"},
      {"", 0, "'' is not a valid integer value"},
      {"$20", 32, nullptr},
      {"0x20", 32, nullptr},
      {"-1", -1, "The start sector -1 is negative; the volume cannot begin before the device"},
      {"2147483648", 0, "'2147483648' is not a valid integer value"},
      {"99999999999", 0, "'99999999999' is not a valid integer value"},
      {"1e3", 0, "'1e3' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text '") + c.text + "'");
    DeviceSettings start = SmallSpiDevice();
    start.forceStart = true;
    start.forcedStartText = c.text;
    Outcome o = Attempt(start, {song});
    if (c.refusal) {
      EXPECT_EQ(c.refusal, o.error);
      ExpectNoOutputs();
    } else {
      EXPECT_EQ("", o.error);
      EXPECT_TRUE(Verify(start, {song}).ok());
      const std::vector<uint8_t> image = ReadFileBytes(image_);
      EXPECT_EQ(0xE9, image[size_t(c.value) * 512]) << "the boot sector is at the start sector";
    }
    std::filesystem::remove(image_);
    std::filesystem::remove(ReportPath(image_));
    std::filesystem::remove(SparePath(image_));

    DeviceSettings access = SmallSpiDevice();
    access.memoryKind = MemoryKind::nand;
    access.accessTimeText = c.text;
    o = Attempt(access, {song});
    const bool number = c.value != 0;
    if (!number) {
      EXPECT_EQ("'" + std::string(c.text) + "' is not a valid integer value", o.error);
      ExpectNoOutputs();
    } else {
      EXPECT_EQ("", o.error);
      const std::vector<uint8_t> image = ReadFileBytes(image_);
      EXPECT_EQ(uint8_t(c.value >> 8), image[8]);  // big-endian
      EXPECT_EQ(uint8_t(c.value), image[9]);
      EXPECT_TRUE(Verify(access, {song}).ok());
    }
    std::filesystem::remove(image_);
    std::filesystem::remove(ReportPath(image_));
    std::filesystem::remove(SparePath(image_));
  }
  const auto run = RunImagegenCli("write --boot empty --start-sector " + Quoted("40 ") + " -o " +
                                  Quoted(image_) + " " + Quoted(song));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("imagegen-cli: '40 ' is not a valid integer value\n", run.output);
  ExpectNoOutputs();
}

TEST_F(BadInput, AStartSectorBeyondTheDevice) {
  DeviceSettings settings = SmallSpiDevice();
  settings.forceStart = true;
  settings.forcedStartText = "4000";
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(10));
  Outcome o = Attempt(settings, {song});
  EXPECT_FALSE(o.added);
  EXPECT_EQ("Not enough space on device", o.refusal);
  o = Attempt(settings, {});
  EXPECT_EQ(
      "The volume's boot sector, FAT and root directory end at sector 4018, past the end "
      "of the device at sector 2048; choose a larger device or a smaller start sector",
      o.error);
  ExpectNoOutputs();
}

TEST_F(BadInput, BootFilesOfNoBytesAFullBufferAndOneByteMore) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(700));
  for (const size_t size : {size_t(0), size_t(16384), size_t(16385)}) {
    SCOPED_TRACE(size);
    const std::vector<uint8_t> code = Pattern(size, 7);
    DeviceSettings settings = SmallSpiDevice();
    settings.memoryKind = MemoryKind::nand;
    settings.bootChoice = BootChoice::bootFile;
    settings.bootFileName = WriteFileBytes(folder_ / "boot.bin", code);
    ASSERT_EQ("", Attempt(settings, {song}).error);
    EXPECT_TRUE(hooks_.messages.empty());
    const std::vector<uint8_t> image = ReadFileBytes(image_);
    for (size_t i = 10; i < 16384; ++i) {
      ASSERT_EQ(i < size ? code[i] : 0xFF, image[i]) << "boot area byte " << i;
    }
    EXPECT_EQ(size > 4 ? code[4] : 0xFF, image[4]);  // the header leaves byte 4 alone
    EXPECT_TRUE(Verify(settings, {song}).ok());
    EXPECT_TRUE(code == ReadFileBytes(settings.bootFileName));
  }
}

}  // namespace
}  // namespace imagegen
