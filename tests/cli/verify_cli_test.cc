// imagegen-cli verify and write --verify, as a script runs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_runner.h"
#include "os/system_error.h"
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

// 8.3 names that hold more than ASCII take fewer columns than bytes, or more where a byte is
// not UTF-8 and shows as \xHH: every row's numbers still stand under their headings, the name
// column as wide as its widest name.
TEST(VerifyCommand, TheTablesColumnsLineUpWhateverTheNames) {
  ScratchFolder folder;
  // The short names asserted below hold five bytes of the name, with its dot as an underscore,
  // then a three-digit position. For the last file those five bytes end inside the three-byte
  // character, leaving a lone 0xE6 that is printed as the four columns \xE6: 4 + 4 + 3 + 4 = 15
  // columns.
  for (const char* name : {"a.ogg", "caf\xC3\xA9.ogg", "\xE6\x9B\xB2.ogg", "abcd\xE6\x9B\xB2.ogg"})
    WriteFileBytes(folder / ("music/" + std::string(name)), Pattern(1000));
  const std::string image = Quoted(folder / "x.img");
  // Both commands get the same device. The spaces at the ends matter, since the string is joined
  // straight onto quoted paths.
  const std::string device = " --memory spi --size 1M --block 8K --boot empty ";
  ASSERT_EQ(0, RunImagegenCli("write -o " + image + device + Quoted(folder / "music")).status);
  const auto run = RunImagegenCli("verify " + image + device);
  EXPECT_EQ(0, run.status) << run.output;
  // ABCD\xE6002.OGG takes 15 columns: every name is padded to 15.
  const std::string rows[] = {
      "    #  ShortName        First cluster  ",
      "    1  A_OGG001.OGG                 3 ",
      "    2  ABCD\\xE6002.OGG              5 ",
      "    3  CAF\xC3\xA9"
      "003.OGG" +
          std::string(18, ' ') + "7 ",
      "    4  \xE6\x9B\xB2_O004.OGG" + std::string(18, ' ') + "9 ",
  };
  // Rows are searched as whole text, so a number one column out fails. CAFé003.OGG takes 11
  // columns: 4 spaces pad it to 15, 2 separate the columns and 12 right-align the digit under the
  // 13 columns of "First cluster", 18 in all. The first clusters go up by two because 1000 bytes
  // fill two sectors.
  for (const std::string& row : rows)
    EXPECT_NE(std::string::npos, run.output.find(row)) << row << "\n" << run.output;
}

// One image serves the whole test: it is verified with its sources, without them, with a missing
// boot file and with the wrong device, and is damaged only at the end, because the damage stays in
// it.
TEST(VerifyCommand, AcceptsAWrittenImageAndNamesTheFirstFault) {
  ScratchFolder folder;
  WriteFileBytes(folder / "music/b.ogg", Pattern(70000));
  WriteFileBytes(folder / "music/a.ogg", Pattern(1000, 1));
  const std::string image = Quoted(folder / "x.img");
  const std::string music = Quoted(folder / "music");
  ASSERT_EQ(0, RunImagegenCli("write --preset rp_spi -o " + image + " " + music).status);

  auto run = RunImagegenCli("verify " + image + " --preset rp_spi --files " + music);
  EXPECT_EQ(0, run.status) << run.output;
  // a.ogg is entry 1 although it was made second. The numbers are its first cluster, first sector,
  // sectors and bytes: 1000 bytes need 2 sectors, 290 and 291.
  EXPECT_NE(
      std::string::npos,
      run.output.find("    1  A_OGG001.OGG              3           290         2        1000\n"))
      << run.output;
  // 429 sectors: a.ogg ends with sector 291, and the 70000 bytes of b.ogg take 137 more, 292 to
  // 428. The firmware text comes from the fake firmware's helper, so it is not spelled out here.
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
  // A file that is missing gives status 1; a command line that is not understood gives 2, as
  // RefusesABadCommandLine shows.
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("imagegen-cli: Can't find boot code image file: " + folder / "none"))
      << run.output;

  // Options given replace the settings found beside the image.
  run = RunImagegenCli("verify " + image + " --memory nand --size 512M --block 128K");
  EXPECT_EQ(1, run.status);
  // The image is 429 * 512 = 219648 bytes long, while sector 512 would start at byte 262144. The
  // wrong device therefore shows up as an image that is too short.
  EXPECT_NE(std::string::npos, run.output.find("FAULT: The image ends at byte 219648, inside the "
                                               "boot sector (sector 512)"))
      << run.output;

  // Sector 289 holds the directory, just before the first file's sector. 289 * 512 + 1 = 147969 is
  // the second character of the name, and the byte the fault must give; a lowercase x (0x78) is
  // not allowed in a stored 8.3 name.
  PokeByte(folder / "x.img", 289 * 512 + 1, 'x');  // the first entry's name
  run = RunImagegenCli("verify " + image + " --preset rp_spi");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos,
            run.output.find("FAULT: Directory entry 1 has 0x78 at byte 147969 (sector 289), which "
                            "is not a valid 8.3 name character there; do not burn this image.\n"))
      << run.output;
}

// Without device options, verify and extract read the settings from the report beside the
// image, else from its own bytes, and say which they used.
TEST(VerifyCommand, FindsTheSettingsInTheReportElseInTheImage) {
  ScratchFolder folder;
  WriteFileBytes(folder / "music/a.ogg", Pattern(1000, 1));
  WriteFileBytes(folder / "code.bin", Pattern(3000, 2));
  const struct {
    std::string writeOptions;
    std::string summary;  // as read from the image's bytes
  } cases[] = {
      {"--preset rp_spi",
       "SPI, 16 MBytes, 4 KBytes blocks, Small Page (512 B), volume at sector 32, boot code "
       "rp_spi"},
      {"--boot empty --size 4M --block 16K",
       "NAND, 4 MBytes, 16 KBytes blocks, Large Page (2 K), volume at sector 64, access time 70 "
       "ns, boot code empty"},
      {"--boot empty --memory spi --size 1M --block 64K",
       "SPI, 1 MByte, 64 KBytes blocks, Small Page (512 B), volume at sector 256, boot code "
       "empty"},
      {"--boot empty --size 2M --block 1K --page small --start-sector 40 --access-time 300",
       "NAND, 2 MBytes, 1 KByte blocks, Small Page (512 B), volume at sector 40 (forced), "
       "access time 300 ns, boot code empty"},
      {"--boot " + Quoted(folder / "code.bin") + " --size 1M --block 8K",
       "NAND, 1 MByte, 8 KBytes blocks, Large Page (2 K), volume at sector 32, access time 70 "
       "ns, boot code of its own"},
  };
  // Kept unquoted, because the filesystem calls and the expected messages need the plain path; the
  // commands quote it where they use it.
  const std::string image = folder / "x.img";
  // c must stay a reference: its address gives the case's index further down.
  for (const auto& c : cases) {
    // The cases share one image name. In the first round there is nothing to remove, which is not
    // an error.
    std::filesystem::remove(image);
    ASSERT_EQ(0, RunImagegenCli("write " + c.writeOptions + " -o " + Quoted(image) + " " +
                                Quoted(folder / "music"))
                     .status)
        << c.writeOptions;
    auto run = RunImagegenCli("verify " + Quoted(image));
    EXPECT_EQ(0, run.status) << run.output;
    // Position 0, not just found: the source of the settings must be the first thing printed.
    EXPECT_EQ(0u, run.output.find("Device settings from the report " + image + ".report.txt: "))
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("OK: " + image + " is sound")) << run.output;

    // Under another name the report no longer belongs to the image, so the commands that follow
    // have to work from the image's bytes.
    std::filesystem::rename(image + ".report.txt", folder / "report.txt");
    // The copy with spare bytes must yield the same settings as the plain image.
    for (const std::string& read : {image, image + "_with_spare.img"}) {
      run = RunImagegenCli("verify " + Quoted(read));
      EXPECT_EQ(0, run.status) << run.output;
      // Compares the whole first line. With no line end in the output, npos + 1 wraps to 0 and the
      // empty text fails the comparison.
      EXPECT_EQ("Device settings from the image's own bytes: " + c.summary + ".\n",
                run.output.substr(0, run.output.find('\n') + 1))
          << read;
    }
    // The index, 0 to 4, gives each case a folder of its own, so no extract meets the files of an
    // earlier one.
    const std::string out = folder / ("out" + std::to_string(&c - cases));
    // Runs while the report is still away, so extract too must find the settings in the image.
    run = RunImagegenCli("extract " + Quoted(image) + " " + Quoted(out));
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find("makes the same image")) << run.output;
    // Puts the report back where the next round's write makes its own.
    std::filesystem::rename(folder / "report.txt", image + ".report.txt");
  }
  // Neither report nor volume: the defaults, said so, and the fault they lead to.
  WriteFileBytes(folder / "blank.img", std::vector<uint8_t>(4096, 0xFF));
  const auto blank = RunImagegenCli("verify " + Quoted(folder / "blank.img"));
  EXPECT_EQ(1, blank.status);
  EXPECT_EQ(0u, blank.output.find("Device settings: the defaults, since no report lies beside the "
                                  "image and no volume was found in its first 4 MBytes: NAND, "
                                  "512 MBytes, 128 KBytes blocks"))
      << blank.output;
}

// A list or --files is all the image may hold: one of no files passes only an empty image.
TEST(VerifyCommand, AListOrFolderOfNoFilesExpectsNoFiles) {
  ScratchFolder folder;
  WriteFileBytes(folder / "music/b.ogg", Pattern(70000));
  WriteFileBytes(folder / "music/a.ogg", Pattern(1000, 1));
  std::filesystem::create_directory(folder / "empty");
  // Settings alone, with no file lines. They describe the same device and boot code as --preset
  // rp_spi, so both forms below differ only in how they say "no files".
  test::WriteFileText(folder / "none.list",
                      "memory = spi\nsize = 16M\nblock = 4K\nboot = rp_spi\n");
  const std::string image = Quoted(folder / "x.img");
  ASSERT_EQ(
      0,
      RunImagegenCli("write --preset rp_spi -o " + image + " " + Quoted(folder / "music")).status);
  const std::string nothingExpected[] = {"--list " + Quoted(folder / "none.list"),
                                         "--preset rp_spi --files " + Quoted(folder / "empty")};
  // The fault names the first unexpected entry and counts the rest: of 2 files, entry 1 and 1
  // more.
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
  // A list without files is not an error for write either: it makes an image with an empty
  // directory.
  ASSERT_EQ(0,
            RunImagegenCli("write --list " + Quoted(folder / "none.list") + " -o " + empty).status);
  // The same expectations as before, now met: this shows that the faults above came from the files
  // in the image, not from the empty list or folder being refused.
  for (const std::string& expected : nothingExpected) {
    const auto run = RunImagegenCli("verify " + empty + " " + expected);
    EXPECT_EQ(0, run.status) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(" is sound: 0 files in ")) << run.output;
  }
}

// The check runs inside the write, which has the sources at hand, so names are compared with the
// given files without any --files option.
TEST(VerifyCommand, WriteVerifyChecksWhatItWrote) {
  ScratchFolder folder;
  const std::string source = WriteFileBytes(folder / "song.ogg", Pattern(5000));
  const auto run = RunImagegenCli("write --verify --boot empty --size 4M --block 16K -o " +
                                  Quoted(folder / "x.img") + " " + Quoted(source));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("each the same as its source, and the spare copy "
                                               "agrees; names compared with the given files; "
                                               "boot area compared with no boot code.\n"))
      << run.output;
}

// These are refused for their words alone, with status 2 and a pointer to --help; no image is made
// for them.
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
  for (const auto& c : cases) {
    const auto run = RunImagegenCli(c.arguments);
    EXPECT_EQ(2, run.status) << c.arguments;
    // The whole output is compared, so a second message or a partial result would fail too.
    EXPECT_EQ("imagegen-cli: " + std::string(c.message) + "\nTry 'imagegen-cli --help'.\n",
              run.output);
  }
  // This command line is well formed, so the failure is status 1 and carries no --help line.
  const auto missing = RunImagegenCli("verify /nonexistent/a.img");
  EXPECT_EQ(1, missing.status);
  // The reason is the system's own wording, which differs between platforms, so it is asked for
  // instead of written out.
  EXPECT_EQ("imagegen-cli: File not found: /nonexistent/a.img (" +
                os::SystemErrorFor(std::errc::no_such_file_or_directory).message() + ")\n",
            missing.output);
}

}  // namespace
}  // namespace imagegen
