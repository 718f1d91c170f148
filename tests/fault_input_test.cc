// Bad input and sources that change under the program: each refused or handled with its
// message, no file of the process left open, no source touched.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "cli_runner.h"
#include "fault_support.h"
#include "output/image_check.h"

namespace imagegen {
namespace {

using namespace imagegen::test;

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class BadInput : public ::testing::Test {
 protected:
  // Makes one complete write to image_ and returns its outcome. hooks_ starts afresh, so messages
  // read afterwards belong to this attempt alone, and the file count before and after is compared
  // on success and on failure.
  Outcome Attempt(const DeviceSettings& settings, const std::vector<std::string>& sources) {
    hooks_ = RecordingHooks();
    Outcome o = AttemptThreeFiles(image_, settings, sources, hooks_);
    EXPECT_EQ(o.openBefore, o.openAfter) << "a file was left open after: " << o.error;
    return o;
  }
  // Writes the list as it stands when the file is added; change() runs between add and write.
  Outcome AddThenWrite(const std::string& source, const std::function<void()>& change) {
    hooks_ = RecordingHooks();
    Outcome o;
    o.openBefore = CountOpenFiles();
    DeviceLayout layout;
    ImageList list;
    // The layout is filled from the empty list first, since AddOneFile takes it to place the file.
    RecalcLayout(SmallSpiDevice(), list, layout, hooks_);
    EXPECT_TRUE(AddOneFile(source, list, layout, hooks_));
    change();
    try {
      WriteImage(image_, SmallSpiDevice(), list, layout, SharedTables(), hooks_, FixedClock());
      // Runs only when WriteImage returned normally, so an error in the image leaves no new spare
      // copy behind. The last test of a changing source relies on this.
      WriteSpareImage(image_, SharedTables(), hooks_);
    } catch (const FileError& e) {
      // An error that neither handler takes leaves the function and fails the test, without the
      // open files being compared.
      o.error = e.what();
      o.errorKind = "FileError";
      o.message = e.message();
    } catch (const UserError& e) {
      o.error = e.what();
      o.errorKind = "UserError";
    }
    o.openAfter = CountOpenFiles();
    EXPECT_EQ(o.openBefore, o.openAfter) << "a file was left open after: " << o.error;
    return o;
  }
  void ExpectNoOutputs() {
    EXPECT_FALSE(Exists(image_));
    EXPECT_FALSE(Exists(ReportPath(image_)));
    EXPECT_FALSE(Exists(SparePath(image_)));
  }
  ImageCheck Verify(const DeviceSettings& settings, const std::vector<std::string>& sources = {}) {
    // A separate Hooks object keeps what the check reports out of hooks_, whose messages the tests
    // compare.
    Hooks quiet;
    return CheckImage(image_, settings, sources, quiet);
  }

  ScratchFolder folder_;
  // Built from folder_, so it must stay declared after it: members are initialized in the order of
  // declaration.
  std::string image_ = folder_ / "x.img";
  RecordingHooks hooks_;
};

TEST_F(BadInput, ASourceThatIsADirectoryOrAPipe) {
  std::filesystem::create_directory(folder_ / "dir.ogg");
  Outcome o = Attempt(SmallSpiDevice(), {folder_ / "dir.ogg"});
  EXPECT_EQ("File not found: " + folder_ / "dir.ogg", o.error);
  ExpectNoOutputs();

  // An assertion that ends the test, because without a pipe the next attempt would meet a missing
  // file and say nothing about pipes. Mode 0600 lets the owner read it, so permissions are not
  // what stops the program.
  ASSERT_EQ(0, ::mkfifo((folder_ / "pipe.ogg").c_str(), 0600));
  o = Attempt(SmallSpiDevice(), {folder_ / "pipe.ogg"});  // must not wait for a writer
  EXPECT_EQ("Not a regular file: " + folder_ / "pipe.ogg", o.error);
  ExpectNoOutputs();
}

TEST_F(BadInput, ASourceReplacedBetweenAddAndWrite) {
  const std::string song = folder_ / "song.ogg";
  // By a pipe: refused before any file is created.
  WriteFileBytes(song, Pattern(3000));
  Outcome o = AddThenWrite(song, [&] {
    // mkfifo fails on a name that exists, so the regular file has to go first.
    std::filesystem::remove(song);
    ::mkfifo(song.c_str(), 0600);
  });
  EXPECT_EQ("Not a regular file: " + song, o.error);
  ExpectNoOutputs();
  // Frees the name, so that the loop below starts from a regular file and not from the pipe.
  std::filesystem::remove(song);

  // Deleted, or a directory now: a file that no longer exists goes on as an empty file.
  for (const bool byDirectory : {false, true}) {
    WriteFileBytes(song, Pattern(3000));
    o = AddThenWrite(song, [&] {
      std::filesystem::remove(song);
      // The outcome depends on when the directory appears: present at the add it is refused with
      // "File not found", as the test above shows, but put in place after the add it is written as
      // an empty file.
      if (byDirectory) std::filesystem::create_directory(song);
    });
    EXPECT_EQ("", o.error);
    // No source is passed, because at this point the path is missing or a directory and has no
    // bytes to compare with.
    const ImageCheck check = Verify(SmallSpiDevice());
    EXPECT_TRUE(check.ok()) << check.fault;
    ASSERT_EQ(1u, check.files.size());
    EXPECT_EQ(0u, check.files[0].size);
    // In a FAT directory entry, first cluster 0 means that the file owns no cluster, which goes
    // with its size of 0.
    EXPECT_EQ(0u, check.files[0].firstCluster);
    // Copes with both passes: it does nothing when the path is already gone and removes the
    // directory otherwise.
    std::filesystem::remove_all(song);
  }
}

TEST_F(BadInput, ASourceThatGrowsBetweenAddAndWrite) {
  const std::string song = folder_ / "song.ogg";
  // Still fits: written with its new size.
  WriteFileBytes(song, Pattern(3000));
  // The file grows from 6 sectors to 18 (9000 / 512, rounded up). Verify then reads the source as
  // it is now, so an image holding the old 3000 bytes would not match.
  Outcome o = AddThenWrite(song, [&] { WriteFileBytes(song, Pattern(9000)); });
  EXPECT_EQ("", o.error);
  EXPECT_TRUE(Verify(SmallSpiDevice(), {song}).ok());

  // No longer fits the device: refused before any file is created.
  std::filesystem::remove(image_);
  // The three files of the successful write must go, or ExpectNoOutputs below would find them and
  // fail.
  std::filesystem::remove(ReportPath(image_));
  std::filesystem::remove(SparePath(image_));
  WriteFileBytes(song, Pattern(3000));
  o = AddThenWrite(song, [&] { WriteFileBytes(song, Pattern(1100000)); });
  EXPECT_EQ("UserError", o.errorKind);
  // 1100000 / 512 is 2148.4, so 2149 sectors. The device has 2048, of which 32 lie before the
  // volume and 18 hold its boot sector, FAT and root directory, leaving 1998. The old size of the
  // file is not subtracted from that figure.
  EXPECT_EQ("Not enough space on device: " + song + " needs 2149 sectors, but only 1998 are left",
            o.error);
  ExpectNoOutputs();
}

TEST_F(BadInput, ASourceThatChangesWhileTheImageIsWritten) {
  const std::string song = folder_ / "song.ogg";
  // One size above the listed 3000 bytes and one below, so both a source that grows and one that
  // ends early must be noticed.
  for (const size_t newSize : {size_t(4000), size_t(100)}) {
    WriteFileBytes(song, Pattern(3000));
    const std::vector<uint8_t> changed = Pattern(newSize);
    Outcome o = AddThenWrite(song, [&] {
      hooks_.onProgressText = [&](const std::string& text) {
        // rfind with position 0 tests whether the text starts with these words. The rewrite thus
        // happens inside the write, after the checks made before it, which the tests above cover.
        // The callback refers to song and changed, so it must not be called after this pass; the
        // next AddThenWrite drops it.
        if (text.rfind("Adding file", 0) == 0) WriteFileBytes(song, changed);
      };
    });
    EXPECT_EQ("File changed while the image was written: " + song, o.error);
    EXPECT_FALSE(Exists(SparePath(image_)));
    // The source must hold exactly what the callback wrote: the failed write neither restored nor
    // altered it.
    EXPECT_TRUE(changed == ReadFileBytes(song));
  }
}

TEST_F(BadInput, OutputPathsInAMissingFolderOrOnADirectory) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  const std::string missing = folder_ / "no-such-folder/x.img";
  // A write to a good path comes first, so the failures below can be put down to the output paths
  // and not to the song.
  Outcome o = Attempt(SmallSpiDevice(), {song});
  ASSERT_EQ("", o.error);
  // Attempt is tied to image_, so other image names go to AttemptThreeFiles directly and the open
  // files are compared here by hand.
  o = AttemptThreeFiles(missing, SmallSpiDevice(), {song}, hooks_);
  EXPECT_EQ("File not found", o.message);
  // The error names the report, not the image, so the report is the first of the outputs to fail
  // in a missing folder.
  EXPECT_EQ(ReportPath(missing), o.path);
  EXPECT_EQ(o.openBefore, o.openAfter);
  EXPECT_FALSE(Exists(folder_ / "no-such-folder"));

  const struct {
    std::string directory;  // made a directory before the write
    std::string failing;    // the file named in the error
  } cases[] = {{folder_ / "d.img", folder_ / "d.img"},
               {folder_ / "r.img.report.txt", folder_ / "r.img.report.txt"},
               {folder_ / "s.img_with_spare.img", folder_ / "s.img_with_spare.img"}};
  for (const auto& c : cases) {
    std::filesystem::create_directory(c.directory);
    // Cuts after the first ".img" to get the image name whose write produces the failing file:
    // "r.img.report.txt" gives "r.img" and "s.img_with_spare.img" gives "s.img". The search covers
    // the full path, so the scratch folder's own path must not contain ".img".
    const std::string image = c.failing.substr(0, c.failing.find(".img") + 4);
    o = AttemptThreeFiles(image, SmallSpiDevice(), {song}, hooks_);
    EXPECT_EQ("File access denied", o.message) << c.directory;
    EXPECT_EQ(c.failing, o.path);
    EXPECT_EQ(o.openBefore, o.openAfter);
    EXPECT_TRUE(std::filesystem::is_directory(c.directory)) << "a directory was replaced";
  }
  // The spare copy failed last: the image was complete.
  std::filesystem::remove(folder_ / "s.img_with_spare.img");
  Hooks quiet;
  EXPECT_TRUE(CheckImage(folder_ / "s.img", SmallSpiDevice(), {song}, quiet).ok());
}

TEST_F(BadInput, AnOutputFileAsSourceOrBootFileIsRefusedAndKept) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  ASSERT_EQ("", Attempt(SmallSpiDevice(), {song}).error);
  std::filesystem::create_symlink(image_, folder_ / "link.ogg");
  const std::string outputs[] = {image_, ReportPath(image_), SparePath(image_),
                                 folder_ / "link.ogg", folder_ / "./x.img"};
  std::vector<uint8_t> before[3];
  // Only the first three names are saved, as the other two lead to the image, which is already
  // among them.
  for (int i = 0; i < 3; ++i) before[i] = ReadFileBytes(outputs[i]);
  for (size_t k = 0; k < std::size(outputs); ++k) {
    const std::string& output = outputs[k];
    const std::string replaced = k < 3 ? output : image_;  // the link and "./" name the image
    const std::string rest =
        " is the file " + replaced + " that this write would replace; choose another image name";
    // The output stands second, after an ordinary song, so the check has to look beyond the first
    // source.
    Outcome o = Attempt(SmallSpiDevice(), {song, output});
    EXPECT_EQ("UserError", o.errorKind) << output;
    EXPECT_EQ("The listed file " + output + rest, o.error);

    DeviceSettings boot = SmallSpiDevice();
    boot.bootChoice = BootChoice::bootFile;
    // The same five names are tried as boot file; the message differs only in its opening words.
    boot.bootFileName = output;
    o = Attempt(boot, {song});
    EXPECT_EQ("The boot code file " + output + rest, o.error);
    // Runs after both refusals, so one comparison shows that neither attempt changed any of the
    // three files.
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
  // create_symlink fails when the name exists, so the real spare copy makes way for the link.
  std::filesystem::remove(SparePath(image_));
  std::filesystem::create_symlink(image_, SparePath(image_));
  Outcome o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("The files " + image_ + " and " + SparePath(image_) +
                " are one file on disk; remove the link or choose another image name",
            o.error);
  EXPECT_TRUE(image == ReadFileBytes(image_));

  // Removes the link itself and not the image it points to.
  std::filesystem::remove(SparePath(image_));
  std::filesystem::remove(ReportPath(image_));
  // A hard link has no target to follow: both names stand equally for one file. Comparing resolved
  // paths would not find this, so the program has to compare the identity of the files on disk.
  std::filesystem::create_hard_link(image_, ReportPath(image_));
  o = Attempt(SmallSpiDevice(), {song});
  EXPECT_EQ("UserError", o.errorKind) << o.error;
  EXPECT_TRUE(image == ReadFileBytes(image_));
}

TEST_F(BadInput, TheTenThousandAndFirstFile) {
  std::vector<std::string> sources;
  // Makes 10001 files, f00000 to f10000, one more than the limit. Each holds one byte, which
  // starts again at 0 after every 256 files.
  for (int i = 0; i <= 10000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%05d", i);
    sources.push_back(WriteFileBytes(folder_ / ("in/" + std::string(name)), {uint8_t(i)}));
  }
  // The default device is used because 10000 files of one sector each would not fit the 2048
  // sectors of the small one.
  DeviceSettings settings;
  settings.bootChoice = BootChoice::emptyBoot;
  Outcome o = Attempt(settings, sources);
  EXPECT_FALSE(o.added);
  EXPECT_EQ(std::vector<std::string>{"The image holds at most 10000 files"}, hooks_.messages);
  ExpectNoOutputs();

  // Drops f10000 from the list but not from the disk: exactly 10000 must be accepted here, while
  // the command line below is given the folder and still meets all 10001.
  sources.pop_back();
  ASSERT_EQ("", Attempt(settings, sources).error);
  const ImageCheck check = Verify(settings, sources);
  EXPECT_TRUE(check.ok()) << check.fault;
  ASSERT_EQ(10000u, check.files.size());
  EXPECT_EQ("F099~7PS.", check.files[9999].shortName);  // the names stay distinct past 999

  const auto run = RunImagegenCli("write --boot empty -o " + Quoted(folder_ / "cli.img") + " " +
                                  Quoted(folder_ / "in"));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("error: The image holds at most 10000 files: " + folder_ / "in/f10000 was not added\n",
            run.output);
  EXPECT_FALSE(Exists(folder_ / "cli.img"));
}

TEST_F(BadInput, StartSectorAndAccessTimeTexts) {
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(3000));
  const struct {
    const char* text;
    // 0 marks a text that is no number, and the access time half relies on that. A case for the
    // text "0" would need another marker.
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
      // For 40 this looks at byte 40 * 512 = 20480, for $20 at byte 16384. A negative value does
      // not get here, because its case has a refusal.
      EXPECT_EQ(0xE9, image[size_t(c.value) * 512]) << "the boot sector is at the start sector";
    }
    std::filesystem::remove(image_);
    std::filesystem::remove(ReportPath(image_));
    std::filesystem::remove(SparePath(image_));

    DeviceSettings access = SmallSpiDevice();
    access.memoryKind = MemoryKind::nand;
    access.accessTimeText = c.text;
    o = Attempt(access, {song});
    // Tested on the value and not on refusal, because -1 is refused as a start sector but accepted
    // as an access time.
    const bool number = c.value != 0;
    if (!number) {
      EXPECT_EQ("'" + std::string(c.text) + "' is not a valid integer value", o.error);
      ExpectNoOutputs();
    } else {
      EXPECT_EQ("", o.error);
      const std::vector<uint8_t> image = ReadFileBytes(image_);
      // Only the low 16 bits are stored: 40 gives 0x00 0x28 and -1 gives 0xFF 0xFF.
      EXPECT_EQ(uint8_t(c.value >> 8), image[8]);  // big-endian
      EXPECT_EQ(uint8_t(c.value), image[9]);
      EXPECT_TRUE(Verify(access, {song}).ok());
    }
    std::filesystem::remove(image_);
    std::filesystem::remove(ReportPath(image_));
    std::filesystem::remove(SparePath(image_));
  }
  const auto run =
      RunImagegenCli("write --start-sector '40 ' -o " + Quoted(image_) + " " + Quoted(song));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("error: '40 ' is not a valid integer value\n", run.output);
  ExpectNoOutputs();
}

TEST_F(BadInput, AStartSectorBeyondTheDevice) {
  DeviceSettings settings = SmallSpiDevice();
  settings.forceStart = true;
  settings.forcedStartText = "4000";
  const std::string song = WriteFileBytes(folder_ / "song.ogg", Pattern(10));
  // With a file to add, the refusal comes at the add, with the short message. The empty list
  // further down has nothing to add, so there the write itself must find that the volume does not
  // fit: 4000 + 1 + 16 + 1 = 4018.
  Outcome o = Attempt(settings, {song});
  EXPECT_FALSE(o.added);
  EXPECT_EQ(std::vector<std::string>{"Not enough space on device"}, hooks_.messages);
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
    // The first ten bytes are left out because the header is written among them. Beyond them the
    // area holds the code, then 0xFF up to byte 16383; with 16385 bytes of code, the last one lies
    // outside this range.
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
