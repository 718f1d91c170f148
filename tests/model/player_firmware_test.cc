// The built-in players' firmware, given by the user: where it is found, what is refused, and
// how every image says which firmware it holds.
#include "model/player_firmware.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/errors.h"
#include "model/image_list_file.h"
#include "model/sha256.h"
#include "os/directory.h"
#include "tests/cli_runner.h"
#include "tests/fake_firmware.h"

namespace imagegen {
namespace {

using test::Quoted;
using test::RunImagegenCli;
using test::RunShell;
using Bytes = std::vector<uint8_t>;

std::string HashOf(const std::string& text) {
  return Sha256Hex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// SHA-256 works in blocks of 64 bytes and pads the text with at least nine more, a marker byte and
// an eight-byte length. The lengths here are chosen around that: nothing at all, a short text in
// one block, and texts that end at different places in their last block.
TEST(Sha256, GivesTheDigestsOfTheStandardsExamples) {
  EXPECT_EQ("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855", HashOf(""));
  EXPECT_EQ("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad", HashOf("abc"));
  // 56 bytes: the length no longer fits the last block, which takes a second one.
  EXPECT_EQ("248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
            HashOf("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"));
  // 112 bytes: one full block and 48 bytes over, which with the nine bytes of padding (57) still
  // fit the second block.
  EXPECT_EQ(
      "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
      HashOf("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopq"
             "klmnopqrlmnopqrsmnopqrstnopqrstu"));
  // A million bytes are exactly 15625 blocks, so the padding gets a block of its own.
  EXPECT_EQ("cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
            HashOf(std::string(1000000, 'a')));
}

const PlayerFirmwareKind& Spi() { return *FirmwareKindOf(BootChoice::bootRP_SPI); }

// Each case writes its bytes as rp_spi.img into a folder of its own, so no case can find another's
// file. A file of the wrong size is reported by its size; the leading bytes are the reason given
// for files of the right size.
TEST(PlayerFirmware, TakesOnlyAFileOfTheRightSizeAndLeadingBytes) {
  test::ScratchFolder dir;
  const Bytes good = test::FakeFirmwareBytes(BootChoice::bootRP_SPI);
  Bytes badMagic = good, badField = good;
  // 'q' is 0x71 where 0x51 is expected, and byte 15 becomes 0x01 where 0x00 is expected. Both
  // copies keep the 812 bytes, so they get past the size check and are refused for these bytes.
  badMagic[0] = 'q';
  badField[15] = 0x01;
  const struct {
    const char* name;
    Bytes bytes;
    std::string problem;  // empty: taken
  } cases[] = {
      {"right", good, ""},
      {"one byte short", Bytes(good.begin(), good.end() - 1),
       "has 811 bytes, but rp_spi.img has exactly 812"},
      {"one byte long",
       [&] {
         Bytes b = good;
         b.push_back(0);
         return b;
       }(),
       "has 813 bytes, but rp_spi.img has exactly 812"},
      {"a large file", test::Pattern(100000), "has 100000 bytes, but rp_spi.img has exactly 812"},
      {"empty", Bytes{}, "has 0 bytes, but rp_spi.img has exactly 812"},
      {"wrong magic", badMagic, "holds 0x71 at byte 0, where rp_spi.img begins with 0x51"},
      {"wrong byte 15", badField, "holds 0x01 at byte 15, where rp_spi.img begins with 0x00"},
  };
  for (const auto& c : cases) {
    const std::string folder = dir / c.name;
    const std::string path = test::WriteFileBytes(os::JoinPath(folder, "rp_spi.img"), c.bytes);
    if (c.problem.empty()) {
      const std::optional<PlayerFirmware> found = FindPlayerFirmware(Spi(), folder);
      ASSERT_TRUE(found) << c.name;
      EXPECT_EQ(good, found->bytes);
      EXPECT_EQ(path, found->path);
      EXPECT_EQ(Sha256Hex(good.data(), good.size()), found->sha256);
      // Traced() shows the path and the first 16 of the digest's 64 hexadecimal digits, the same
      // short form that the command line prints.
      EXPECT_EQ(path + " (SHA-256 " + found->sha256.substr(0, 16) + ")", found->Traced());
      continue;
    }
    // A file that is there but wrong is an error. A folder without the file is not:
    // FindPlayerFirmware then returns nothing, as the next test shows, and the caller words the
    // message with MissingFirmwareMessage.
    try {
      FindPlayerFirmware(Spi(), folder);
      ADD_FAILURE() << c.name << " was taken";
    } catch (const UserError& e) {
      EXPECT_EQ("The firmware file " + path + " " + c.problem +
                    "; put the player's own rp_spi.img there, as it came from the chip's maker",
                std::string(e.what()))
          << c.name;
    }
  }
}

TEST(PlayerFirmware, IsLookedForInTheFolderGivenElseWhereTheUserChose) {
  test::ScratchFolder dir;
  // The test program's user has chosen the fake firmware's folder.
  const std::optional<PlayerFirmware> remembered = FindPlayerFirmware(Spi(), "");
  ASSERT_TRUE(remembered);
  EXPECT_EQ(os::JoinPath(test::FakeFirmwareFolder(), "rp_spi.img"), remembered->path);
  // A folder given is the only one searched.
  EXPECT_FALSE(FindPlayerFirmware(Spi(), dir.path()));
  // The message names the folder that was searched and ends in the hint passed in, so each kind of
  // caller can tell its user how to give the firmware.
  EXPECT_EQ(
      "The built-in player rp_spi needs its firmware rp_spi.img, which is not in the "
      "folder searched (" +
          dir.path() + "); " + kFirmwareHintCommandLine,
      MissingFirmwareMessage(Spi(), dir.path(), kFirmwareHintCommandLine));
  // The order matters: until this object exists the remembered folder is found, and from here on
  // there is none. The folder chosen below is then stored under none.settingsFolder(), as the last
  // check shows.
  const test::NoRememberedFirmware none;
  EXPECT_FALSE(FindPlayerFirmware(Spi(), ""));
  EXPECT_EQ("", RememberedFirmwareFolder());
  // Choosing a folder is remembered for the next run.
  RememberFirmwareFolder(dir.path());
  EXPECT_EQ(dir.path(), RememberedFirmwareFolder());
  EXPECT_TRUE(std::filesystem::exists(none.settingsFolder() + "/imagegen/firmware-folder"));
}

TEST(PlayerFirmware, AListFileTakesItsFolderFromTheListsFolder) {
  // A relative firmware folder is taken from the folder of the list file: "fw" in lists/a.list
  // becomes lists/fw. An absolute one stays as written.
  const ImageListFile file = ParseImageListText("boot = rp_nand\nfirmware = fw\n", "lists/a.list");
  EXPECT_EQ("lists/fw", file.settings.firmwareFolder);
  EXPECT_EQ("/abs/fw",
            ParseImageListText("firmware = /abs/fw\n", "lists/a.list").settings.firmwareFolder);
  // A list the program writes names no firmware folder: the firmware is the user's.
  DeviceSettings settings;
  settings.bootChoice = BootChoice::bootRP_SPI;
  settings.firmwareFolder = "/abs/fw";
  // The search is for the bare word, so it would also fail on a comment or a path that holds
  // "firmware". That is why the folder set above is called fw.
  EXPECT_EQ(
      std::string::npos,
      ImageListText(settings, std::vector<std::string_view>{}, "lists/b.list").find("firmware"));
}

// GoogleTest makes a new fixture for each test, so each starts with its own scratch folder. Path()
// gives a full path without quotes; it needs Quoted() before it goes into a command line.
class FirmwareCli : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return dir_ / name; }
  test::ScratchFolder dir_;
};

TEST_F(FirmwareCli, AWriteWithoutTheFirmwareIsRefusedBeforeAnyFileIsMade) {
  test::WriteFileOfSize(Path("in/song.ogg"), 3000);
  // The command line program is a process of its own, so the state without a remembered folder has
  // to reach it through none.Command(); RunImagegenCli would not pass it on.
  const test::NoRememberedFirmware none;
  for (const char* boot : {"--preset rp_spi", "--boot rp_nand", "--preset rp_spi --dry-run"}) {
    // A player can be asked for by preset or by boot code, and a dry run is refused like a real
    // write.
    const auto run =
        RunShell(none.Command(std::string(IMAGEGEN_CLI) + " write " + boot + " -o " +
                              Quoted(Path("out/x.img")) + " " + Quoted(Path("in/song.ogg"))));
    EXPECT_EQ(1, run.status) << boot;
    // The expected player follows from the option text: "--boot rp_nand" holds "nand", and the two
    // presets fall through to rp_spi.
    const std::string file =
        std::string(boot).find("nand") != std::string::npos ? "rp_nand" : "rp_spi";
    EXPECT_NE(std::string::npos, run.output.find("imagegen-cli: The built-in player " + file +
                                                 " needs its firmware " + file + ".img, which is"))
        << run.output;
#ifndef _WIN32
    // With no folder given or remembered, the message names this system folder as the one
    // searched.
    EXPECT_NE(std::string::npos, run.output.find("(/usr/share/imagegen/firmware)")) << run.output;
#endif
    EXPECT_NE(std::string::npos, run.output.find("--firmware DIR")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find("Wrote")) << run.output;
  }
  // Does nothing if a run above has already made the folder. Either way is_empty has a folder to
  // look into; on a missing one it would throw.
  std::filesystem::create_directory(Path("out"));
  EXPECT_TRUE(std::filesystem::is_empty(Path("out")));
  // Other boot code is written as before.
  EXPECT_EQ(0, RunShell(none.Command(std::string(IMAGEGEN_CLI) + " write --boot empty -o " +
                                     Quoted(Path("out/x.img")) + " " + Quoted(Path("in/song.ogg"))))
                   .status);
}

TEST_F(FirmwareCli, TheFirmwareGivenStartsTheImageAndTheWroteLineNamesIt) {
  test::WriteFileOfSize(Path("song.ogg"), 3000);
  const std::string fw = test::WriteFakeFirmware(Path("given"));
  Bytes otherSpi = test::FakeFirmwareBytes(BootChoice::bootRP_SPI);
  otherSpi[500] ^= 0xFF;  // the remembered folder holds another file, which must not be taken
  test::WriteFileBytes(os::JoinPath(test::FakeFirmwareFolder(), "rp_spi.img"), otherSpi);
  const auto run = RunImagegenCli("write --preset rp_spi --firmware " + Quoted(fw) + " -o " +
                                  Quoted(Path("x.img")) + " " + Quoted(Path("song.ogg")));
  // Puts the right firmware back before the first ASSERT, which leaves the test at once when it
  // fails. Otherwise the altered file would stay in the folder that other tests use as the
  // remembered one.
  test::WriteFakeFirmware(test::FakeFirmwareFolder());
  ASSERT_EQ(0, run.status) << run.output;
  const Bytes spi = test::FakeFirmwareBytes(BootChoice::bootRP_SPI);
  const std::string hash = Sha256Hex(spi.data(), spi.size()).substr(0, 16);
  EXPECT_NE(std::string::npos,
            run.output.find("; player firmware " + os::JoinPath(fw, "rp_spi.img") + " (SHA-256 " +
                            hash + ")\n"))
      << run.output;
  // The preset's volume starts at sector 32: the firmware, then 0xFF to the boot sector.
  const Bytes image = test::ReadFileRange(Path("x.img"), 0, 32 * 512);
  EXPECT_EQ(spi, Bytes(image.begin(), image.begin() + 812));
  // 32 sectors are 16384 bytes; less the 812 of the firmware, 15572 bytes of 0xFF remain.
  EXPECT_EQ(Bytes(32 * 512 - 812, 0xFF), Bytes(image.begin() + 812, image.end()));
}

TEST_F(FirmwareCli, TheFirmwareFileIsNeverAnOutputOfTheWrite) {
  test::WriteFileOfSize(Path("song.ogg"), 3000);
  const std::string firmware = test::WriteFakeFirmware(Path("fw")) + "/rp_spi.img";
  // The output named here is the very file the write reads its firmware from. The message gives
  // the path twice, first as the search found it and then as the output that would be replaced.
  const auto run = RunImagegenCli("write --preset rp_spi --firmware " + Quoted(Path("fw")) +
                                  " -o " + Quoted(firmware) + " " + Quoted(Path("song.ogg")));
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("imagegen-cli: The player firmware " +
                            os::JoinPath(Path("fw"), "rp_spi.img") + " is the file " + firmware +
                            " that this write would replace; choose another image "
                            "name\n"))
      << run.output;
  // The exit status alone would not show that the firmware was left as it was, so its bytes are
  // compared too.
  EXPECT_EQ(test::FakeFirmwareBytes(BootChoice::bootRP_SPI), test::ReadFileBytes(firmware));
}

TEST_F(FirmwareCli, AListFileNamesTheFirmwareFolderBesideIt) {
  test::WriteFileOfSize(Path("lists/song.ogg"), 3000);
  const std::string fw = test::WriteFakeFirmware(Path("lists/fw"));
  test::WriteFileText(Path("lists/nand.list"), "boot = rp_nand\nfirmware = fw\n\nsong.ogg\n");
  // With nothing remembered and no --firmware option, the list's own "firmware = fw" has to lead
  // to the file, and it must be resolved from the list's folder rather than from the working
  // folder.
  const test::NoRememberedFirmware none;
  const auto run =
      RunShell(none.Command(std::string(IMAGEGEN_CLI) + " write --list " +
                            Quoted(Path("lists/nand.list")) + " -o " + Quoted(Path("x.img"))));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("player firmware " + os::JoinPath(fw, "rp_nand.img")))
      << run.output;
  // The NAND header over the firmware's first ten bytes, but byte 4; then the firmware itself.
  const Bytes nand = test::FakeFirmwareBytes(BootChoice::bootRP_NAND);
  const Bytes image = test::ReadFileRange(Path("x.img"), 0, 1410);
  // Comparing whole vectors checks the length as well: from byte 10 on, both sides must have the
  // same 1400 bytes.
  EXPECT_EQ(Bytes(nand.begin() + 10, nand.end()), Bytes(image.begin() + 10, image.end()));
  EXPECT_EQ(nand[4], image[4]);
}

TEST_F(FirmwareCli, VerifyAndExtractNameTheFirmwareTheBootAreaMatches) {
  test::WriteFileOfSize(Path("src/song.ogg"), 3000);
  // No firmware folder is given, so the write takes the remembered one. Its file is the one inside
  // x.img, and the first verify and extract must name it.
  ASSERT_EQ(0, RunImagegenCli("write --preset rp_spi -o " + Quoted(Path("x.img")) + " " +
                              Quoted(Path("src/song.ogg")))
                   .status);
  const std::string used = os::JoinPath(test::FakeFirmwareFolder(), "rp_spi.img");
  auto run = RunImagegenCli("verify --preset rp_spi " + Quoted(Path("x.img")));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("boot area compared with the built-in SPI player, firmware " + used))
      << run.output;
  // The extraction is told the device but no boot code. It has to recognise the player from the
  // boot area itself, and it records the result in image.list as "boot = rp_spi".
  run = RunImagegenCli("extract --memory spi --size 16M --block 4K " + Quoted(Path("x.img")) + " " +
                       Quoted(Path("out")));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("Boot area: the firmware " + used)) << run.output;
  EXPECT_NE(std::string::npos, test::ReadFileText(Path("out/image.list")).find("boot = rp_spi"));

  // Other firmware than the image's: verify finds the first differing byte, extract takes the
  // boot area out as a boot code file and says what it was compared with.
  Bytes other = test::FakeFirmwareBytes(BootChoice::bootRP_SPI);
  // The size and the leading bytes stay right, so this file is accepted as firmware and differs
  // from the image's only at byte 700. With 512 bytes to a sector that is in sector 1, counted
  // from 0, as the message says.
  other[700] ^= 0xFF;
  test::WriteFileBytes(Path("other/rp_spi.img"), other);
  run = RunImagegenCli("verify --preset rp_spi --firmware " + Quoted(Path("other")) + " " +
                       Quoted(Path("x.img")));
  EXPECT_EQ(1, run.status) << run.output;
  EXPECT_NE(std::string::npos, run.output.find("at byte 700 (sector 1), where the built-in SPI "
                                               "player, firmware " +
                                               os::JoinPath(Path("other"), "rp_spi.img")))
      << run.output;
  run = RunImagegenCli("extract --memory spi --size 16M --block 4K --firmware " +
                       Quoted(Path("other")) + " " + Quoted(Path("x.img")) + " " +
                       Quoted(Path("out2")));
  EXPECT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("Boot area: it matches neither player firmware: not " +
                            os::JoinPath(Path("other"), "rp_spi.img")))
      << run.output;
  // The range includes byte 700, so this also shows that boot.img holds the image's own boot code
  // and not the firmware it was compared with.
  EXPECT_EQ(test::ReadFileRange(Path("x.img"), 0, 812),
            test::ReadFileRange(Path("out2/boot.img"), 0, 812));
}

TEST(FirmwareBuild, VersionSaysWhetherFirmwareIsBuiltIn) {
  const auto run = RunImagegenCli("--version");
  EXPECT_EQ(0, run.status);
  // The expected text comes from the function linked into this test program, so it matches only if
  // the command line program was built with the same choice of firmware.
  EXPECT_NE(std::string::npos, run.output.find(FirmwareBuildText())) << run.output;
}

}  // namespace
}  // namespace imagegen
