// imagegen-cli verify and write --verify, as a script runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "test_support.h"
#include "tests/fake_firmware.h"

namespace imagegen {
namespace {

using test::Pattern;
using test::PokeByte;
using test::Quoted;
using test::RunImagegenCli;
using test::ScratchFolder;
using test::WriteFileBytes;

TEST(VerifyCommand, AcceptsAWrittenImageAndNamesTheFirstFault) {
  ScratchFolder folder;
  // b.ogg is made before a.ogg, yet a.ogg is expected as directory entry 1, so the order in which
  // the files are made must not decide their order on the image.
  WriteFileBytes(folder / "music/b.ogg", Pattern(70000));
  WriteFileBytes(folder / "music/a.ogg", Pattern(1000, 1));
  const std::string image = Quoted(folder / "x.img");
  const std::string music = Quoted(folder / "music");
  ASSERT_EQ(0, RunImagegenCli("write --preset rp_spi -o " + image + " " + music).status);

  auto run = RunImagegenCli("verify " + image + " --preset rp_spi --files " + music);
  EXPECT_EQ(0, run.status) << run.output;
  // 1000 bytes round up to 2 sectors of 512, and they start at sector 290, right after the
  // directory sector 289 that is damaged further down.
  EXPECT_NE(
      std::string::npos,
      run.output.find("    1  A_OGG001.OGG              3           290         2        1000\n"))
      << run.output;
  // The 429 sectors count from the start of the image: 290 before the first file, 2 for a.ogg and
  // 137 for b.ogg (70000 / 512, rounded up).
  EXPECT_NE(std::string::npos,
            run.output.find("OK: " + folder / "x.img" +
                            " is sound: 2 files in 429 sectors, each the same as its source, and "
                            "the spare copy agrees; names compared with the given files; boot "
                            "area compared with the built-in SPI player, firmware " +
                            test::FakeFirmwareTraced(BootChoice::bootRP_SPI) + ".\n"))
      << run.output;
  // Without the sources the names are compared with the report; the verdict says which.
  run = RunImagegenCli("verify " + image + " --preset rp_spi");
  EXPECT_NE(std::string::npos,
            run.output.find("; names compared with " + folder / "x.img.report.txt" + ";"))
      << run.output;
  // A boot code file that cannot be found is no boot code to compare with.
  run = RunImagegenCli("verify " + image + " --preset rp_spi --boot " + Quoted(folder / "none"));
  // The image is still sound here; status 1 also covers a check that could not be carried out.
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("imagegen-cli: Can't find boot code image file: " + folder / "none"))
      << run.output;

  // The options of the write decide where the volume lies.
  run = RunImagegenCli("verify " + image);
  // Without the preset the boot sector is looked for at sector 512, byte 262144. The image has
  // just 429 * 512 = 219648 bytes, so it ends before that.
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("FAULT: The image ends at byte 219648, inside the "
                                               "boot sector (sector 512)"))
      << run.output;

  // This damages the image for good, so it has to follow the checks that need it sound. Byte 289 *
  // 512 + 1 = 147969 is the second character of the name, and a lower-case x (0x78) is not allowed
  // in a stored 8.3 name.
  PokeByte(folder / "x.img", 289 * 512 + 1, 'x');  // the first entry's name
  run = RunImagegenCli("verify " + image + " --preset rp_spi");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("FAULT: Directory entry 1 has 0x78 at byte 147969 (sector 289), which "
                            "is not a valid 8.3 name character there; do not burn this image.\n"))
      << run.output;
}

// A list or --files is all the image may hold: one of no files passes only an empty image.
TEST(VerifyCommand, AListOrFolderOfNoFilesExpectsNoFiles) {
  ScratchFolder folder;
  WriteFileBytes(folder / "music/b.ogg", Pattern(70000));
  WriteFileBytes(folder / "music/a.ogg", Pattern(1000, 1));
  std::filesystem::create_directory(folder / "empty");
  // These settings must put the volume where the rp_spi preset puts it: the same image is checked
  // both ways, and a different place would give another fault than the file count.
  test::WriteFileText(folder / "none.list",
                      "memory = spi\nsize = 16M\nblock = 4K\nboot = rp_spi\n");
  const std::string image = Quoted(folder / "x.img");
  ASSERT_EQ(
      0,
      RunImagegenCli("write --preset rp_spi -o " + image + " " + Quoted(folder / "music")).status);
  // Both forms give a source list that is empty, which differs from giving none: without --files
  // or --list the names are compared with the report instead.
  const std::string nothingExpected[] = {"--list " + Quoted(folder / "none.list"),
                                         "--preset rp_spi --files " + Quoted(folder / "empty")};
  // The first file without a source is named and the rest are counted: 2 files less the one named
  // leaves 1.
  const std::string fault =
      "FAULT: The image holds 2 files, but 0 source files were given to compare them with: "
      "directory entry 1 (A_OGG001.OGG) and the 1 after it are not among them; do not burn this "
      "image.\n";
  for (const std::string& expected : nothingExpected) {
    const auto run = RunImagegenCli("verify " + image + " " + expected);
    EXPECT_EQ(1, run.status) << expected;
    EXPECT_NE(std::string::npos, run.output.find(fault)) << run.output;
  }

  // The same list and folder pass the image written from them.
  const std::string empty = Quoted(folder / "empty.img");
  // Written from the list alone, this image is then also checked with the preset and the empty
  // folder, so the two forms have to agree in both directions.
  ASSERT_EQ(0,
            RunImagegenCli("write --list " + Quoted(folder / "none.list") + " -o " + empty).status);
  for (const std::string& expected : nothingExpected) {
    const auto run = RunImagegenCli("verify " + empty + " " + expected);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(" is sound: 0 files in ")) << run.output;
  }
}

TEST(VerifyCommand, WriteVerifyChecksWhatItWrote) {
  ScratchFolder folder;
  const std::string source = WriteFileBytes(folder / "song.ogg", Pattern(5000));
  // The settings are given one by one instead of by preset, and the check takes them and the
  // source from this same command line. With --boot empty the verdict speaks of no boot code.
  const auto run = RunImagegenCli("write --verify --boot empty --size 4M --block 16K -o " +
                                  Quoted(folder / "x.img") + " " + Quoted(source));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("each the same as its source, and the spare copy "
                                               "agrees; names compared with the given files; "
                                               "boot area compared with no boot code.\n"))
      << run.output;
}

// Status 2 means the command line itself was refused, while a fault or a missing file gives 1, so
// a script can tell them apart.
TEST(VerifyCommand, RefusesABadCommandLine) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"verify", "verify needs the image's name: verify IMAGE"},
      {"verify a.img b.img",
       "verify takes one image, but 'b.img' follows it; put source files after --files"},
      {"verify a.img --files", "--files needs the source files, in the order they were written"},
      {"verify a.img --fast", "unknown option '--fast' for verify"},
  };
  // No a.img is made here, yet each message is about the arguments: they are checked before the
  // image is looked for. The whole output is compared, so nothing else may be printed.
  for (const auto& c : cases) {
    const auto run = RunImagegenCli(c.arguments);
    EXPECT_EQ(2, run.status) << c.arguments;
    EXPECT_EQ("imagegen-cli: " + std::string(c.message) + "\nTry 'imagegen-cli --help'.\n",
              run.output);
  }
  // This command line is well formed, so the failure gives status 1 and no hint to try --help.
  const auto missing = RunImagegenCli("verify /nonexistent/a.img");
  EXPECT_EQ(1, missing.status);
  EXPECT_EQ("imagegen-cli: File not found: /nonexistent/a.img (No such file or directory)\n",
            missing.output);
}

}  // namespace
}  // namespace imagegen
