// The command line as scripts use it: its options, its output and its exit codes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "cli/options.h"
#include "cli_runner.h"
#include "model/errors.h"
#include "model/image_list.h"
#include "model/short_name.h"
#include "os/directory.h"
#include "os/file.h"
#include "os/paths.h"
#include "test_support.h"

namespace imagegen::cli {
namespace {

TEST(CliOptions, SizesByTextOrShortForm) {
  // An index counts doublings from 512 bytes: 16K is 512 << 5, 1M is 512 << 11 and 512M is 512 <<
  // 20. Case, the space and the final B make no difference.
  const struct {
    const char* text;
    int sizeIndex;
  } cases[] = {{"512 MBytes", 20}, {"512M", 20}, {"512mb", 20}, {"1G", 21},   {"1 GByte", 21},
               {"16K", 5},         {"16 KB", 5}, {"512B", 0},   {"512 B", 0}, {"1M", 11}};
  for (const auto& c : cases) EXPECT_EQ(c.sizeIndex, ParseSizeIndex(c.text)) << c.text;
  EXPECT_EQ(8, ParseBlockIndex("128 KBytes"));
  EXPECT_EQ(8, ParseBlockIndex("128K"));
  EXPECT_EQ(11, ParseBlockIndex("1M"));
  EXPECT_EQ(0, ParseBlockIndex("512B"));
  // 3M is no power of two, 2G is past the largest size (1 GByte), and 256 has no unit.
  for (const char* bad : {"3M", "2G", "256", "1T", "", "-512M"})
    EXPECT_THROW(ParseSizeIndex(bad), UserError) << bad;
  // 2M is a size a device can have, but the list of erasable blocks ends at 1M.
  EXPECT_THROW(ParseBlockIndex("2M"), UserError);
}

// Runs words through the same two steps as a command: read every option first, then resolve them
// together. words is taken by value because argv points into its strings, which must be writable
// and live until the reader is done.
DeviceSettings Resolve(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  // Reading starts at index 0, since words holds no program name to skip.
  ArgumentReader args(static_cast<int>(argv.size()), argv.data(), 0);
  DeviceOptions options;
  while (!args.done()) {
    // A word that is no device option ends the loop with an exception; without it the loop would
    // meet the same word again and never finish.
    if (!TakeDeviceOption(args, options)) throw UsageError("not a device option: " + args.Peek());
  }
  return ResolveDeviceOptions(options);
}

TEST(CliOptions, ALongOptionTakesItsValueAfterAnEqualsSignAsWell) {
  const DeviceSettings joined = Resolve({"--size=16M", "--block=4K", "--start-sector=$40"});
  EXPECT_EQ(15, joined.sizeIndex);
  EXPECT_EQ(3, joined.blockIndex);
  // The start sector stays as typed, with its "$", in the resolved settings.
  EXPECT_EQ("$40", joined.forcedStartText);
  // Only the first "=" splits: the rest belongs to the value.
  EXPECT_EQ("a=b.img", Resolve({"--boot=a=b.img"}).bootFileName);
  // After "--" a word is a name, whatever it holds.
  std::vector<std::string> words = {"--", "--size=16M"};
  std::vector<char*> argv = {words[0].data(), words[1].data()};
  ArgumentReader args(2, argv.data(), 0);
  // The reader hands out "--" itself as a word, and from then on no longer splits at "=".
  EXPECT_EQ("--", args.Take());
  EXPECT_EQ("--size=16M", args.Take());
  EXPECT_TRUE(args.done());
}

TEST(CliOptions, PresetAndImpliedSettingsFollowTheWindow) {
  const DeviceSettings preset = Resolve({"--preset", "rp_spi"});
  EXPECT_EQ(MemoryKind::spi, preset.memoryKind);
  EXPECT_EQ(PageKind::small, preset.pageKind);
  EXPECT_EQ(15, preset.sizeIndex);
  EXPECT_EQ(3, preset.blockIndex);
  EXPECT_EQ(BootChoice::bootRP_SPI, preset.bootChoice);
  // An explicit size wins over the preset's even when it comes first, so the order of the words
  // does not decide: 8M is index 14, where the preset alone gives 15.
  EXPECT_EQ(14, Resolve({"--size", "8M", "--preset", "rp_spi"}).sizeIndex);

  // SPI memory implies small pages, so leaving --page out is fine, while asking for large ones
  // contradicts it and is refused.
  EXPECT_EQ(PageKind::small, Resolve({"--memory", "spi"}).pageKind);
  EXPECT_THROW(Resolve({"--memory", "spi", "--page", "large"}), UsageError);
  // The built-in NAND player selects NAND memory, as in the window, unless memory is given.
  const DeviceSettings nandPlayer = Resolve({"--preset", "rp_spi", "--boot", "rp_nand"});
  // The boot choice overrides the memory kind that came from the preset, but not one given with
  // --memory, as the case two lines down shows.
  EXPECT_EQ(MemoryKind::nand, nandPlayer.memoryKind);
  EXPECT_EQ(PageKind::small, nandPlayer.pageKind);
  EXPECT_EQ(MemoryKind::spi, Resolve({"--memory", "spi", "--boot", "rp_nand"}).memoryKind);
  // A --boot value that is none of the built-in names is taken as the name of a boot code file.
  EXPECT_EQ(BootChoice::bootFile, Resolve({"--boot", "code.bin"}).bootChoice);
  EXPECT_EQ("code.bin", Resolve({"--boot", "code.bin"}).bootFileName);
  EXPECT_THROW(Resolve({"--memory", "eeprom"}), UsageError);
  // An option at the end of the line without its value is a usage error.
  EXPECT_THROW(Resolve({"--size"}), UsageError);
}

using test::RunImagegenCli;

// Gives each test a scratch folder of its own. Inside this namespace CliRun names the fixture, so
// the tests hold the result of RunImagegenCli with auto.
class CliRun : public ::testing::Test {
 protected:
  // The path comes back unquoted; tests that need the shell to take it as one literal word wrap it
  // in test::Quoted.
  std::string Path(const std::string& name) const { return dir_ / name; }
  void MakeFile(const std::string& name, size_t bytes) {
    test::WriteFileOfSize(Path(name), int64_t(bytes));
  }
  test::ScratchFolder dir_;
};

// The fields follow from one another: the boot sector at 32 puts the FAT at 33, 256 FAT sectors
// put the root at 289, and two root sectors put the first free sector at 291, leaving 32768 - 291
// = 32477. Sixteen directory entries of 32 bytes would fill one sector exactly, yet the root takes
// two, so it has room beyond the files' own entries.
TEST_F(CliRun, LayoutPrintsEveryFieldInOrder) {
  const auto run = RunImagegenCli("layout --preset rp_spi --files 16");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(
      "nandType=0\nsizeIndex=15\nblockIndex=3\ntotalSectors=32768\nblockSectors=8\n"
      "blockCount=4096\npageSectors=1\npageCount=32768\ndiskStartSector=32\n"
      "fatStartSector=33\nrootStartSector=289\nfatSectors=256\nrootSectors=2\n"
      "freeSectors=32477\nnextFreeSector=291\ncurrentFileSize=0\n",
      run.output);
}

TEST_F(CliRun, WriteGivesThreeFilesAndNamesEachEntry) {
  // The files are made in the opposite order to the one expected, so the numbers 001 and 002 in
  // the short names show that the folder's files are sorted.
  MakeFile("music/b.ogg", 1000);
  MakeFile("music/A.ogg", 512);
  MakeFile("music/.hidden", 5);
  const auto run =
      RunImagegenCli("write --preset rp_spi -o " + Path("player.img") + " " + Path("music"));
  ASSERT_EQ(0, run.status) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("A_OGG001.OGG  " + os::JoinPath(Path("music"), "A.ogg")));
  EXPECT_NE(std::string::npos,
            run.output.find("B_OGG002.OGG  " + os::JoinPath(Path("music"), "b.ogg")));
  // A name with a leading dot is left out when a folder is added.
  EXPECT_EQ(std::string::npos, run.output.find("hidden"));
  // Boot area, boot sector, 256 FAT sectors, one root sector, then 1 + 2 data sectors.
  EXPECT_EQ((289 + 1 + 3) * 512u, std::filesystem::file_size(Path("player.img")));
  // The spare variant has the same sectors, each with 16 more bytes: 512 + 16 = 528.
  EXPECT_EQ((289 + 1 + 3) * 528u, std::filesystem::file_size(Path("player.img_with_spare.img")));
  EXPECT_TRUE(std::filesystem::exists(Path("player.img.report.txt")));
}

TEST_F(CliRun, RefusalsExitNonZeroAndCreateNothing) {
  // 40 * 512 is 20480 bytes, more than the whole 16K device of the first case, so it cannot fit
  // whatever the layout takes.
  MakeFile("music/big.ogg", 40 * 512);
  const std::string usageHint = "\nTry 'imagegen-cli --help'.\n";
  // Status 1 is for a request that is understood but cannot be carried out, status 2 for a command
  // line that is wrong in itself; only the latter adds the usage hint. In the start sector case, a
  // 1M device has 2048 sectors, whose FAT at four bytes each takes 16; with the boot sector and
  // one root sector, 5000 + 1 + 16 + 1 gives the 5018 of the message.
  const struct {
    std::string arguments;
    std::string output;
    int status;
  } cases[] = {
      {"write --boot empty --size 16K -o " + Path("x.img") + " " + Path("music/big.ogg"),
       "imagegen-cli: Not enough space on device: " + Path("music/big.ogg") + " was not added\n",
       1},
      {"write --boot empty -o " + Path("x.img") + " " + Path("music/none.ogg"),
       "imagegen-cli: File not found: " + Path("music/none.ogg") + "\n", 1},
      {"write --boot empty --start-sector 40x -o " + Path("x.img"),
       "imagegen-cli: '40x' is not a valid integer value\n", 1},
      {"write --boot empty --start-sector 5000 --size 1M -o " + Path("x.img"),
       "imagegen-cli: The volume's boot sector, FAT and root directory end at sector 5018, past "
       "the end "
       "of the device at sector 2048; choose a larger device or a smaller start sector\n",
       1},
      // A script that forgets --boot gets no image without boot code.
      {"write -o " + Path("x.img") + " " + Path("music/big.ogg"),
       "imagegen-cli: Can't find boot code image file: myplayercode.img (give --boot with the boot "
       "code "
       "file, or --boot empty for an image without boot code)\n",
       1},
      {"write --dry-run --boot " + Path("music") + " -o " + Path("x.img"),
       "imagegen-cli: The boot code file " + Path("music") +
           " is a folder; choose the boot code file itself\n",
       1},
      {"write --size 7M -o " + Path("y.img"),
       "imagegen-cli: unknown nominal size '7M'; choose one of 512 B, 1 KB, 2 KB, 4 KB, 8 KB, "
       "16 KB, 32 KB, 64 KB, 128 KB, 256 KB, 512 KB, 1 MByte, 2 MBytes, 4 MBytes, 8 MBytes, "
       "16 MBytes, 32 MBytes, 64 MBytes, 128 MBytes, 256 MBytes, 512 MBytes, 1 GByte (or a "
       "short form such as 512M, 16K, 512B)" +
           usageHint,
       2},
      {"write --bogus -o " + Path("y.img"),
       "imagegen-cli: unknown option '--bogus' for write" + usageHint, 2},
      {"write " + Path("music"), "imagegen-cli: write needs the image's name: -o IMAGE" + usageHint,
       2},
  };
  for (const auto& c : cases) {
    const auto run = RunImagegenCli(c.arguments);
    EXPECT_EQ(c.status, run.status) << c.arguments;
    // The whole output is compared, so a second message or a stray progress line fails the case
    // too.
    EXPECT_EQ(c.output, run.output) << c.arguments;
    EXPECT_FALSE(std::filesystem::exists(Path("x.img"))) << c.arguments;
  }
  // Once the image exists, naming it as the boot file would destroy it before it is read.
  ASSERT_EQ(0, RunImagegenCli("write --boot empty -o " + Path("x.img")).status);
  const auto run = RunImagegenCli("write --boot " + Path("x.img") + " -o " + Path("x.img"));
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("imagegen-cli: The boot code file " + Path("x.img") + " is the file " + Path("x.img") +
                " that this write would replace; choose another image name\n",
            run.output);
}

TEST_F(CliRun, CommandLineHabitsOfGnuTools) {
  // The spaced form is the reference. Its status is asserted first, because two equal error
  // messages would also compare equal.
  const auto spaced = RunImagegenCli("layout --size 16M --block 4K");
  ASSERT_EQ(0, spaced.status) << spaced.output;
  const auto joined = RunImagegenCli("layout --size=16M --block=4K");
  EXPECT_EQ(0, joined.status);
  EXPECT_EQ(spaced.output, joined.output);

  const auto help = RunImagegenCli("help write");
  EXPECT_EQ(0, help.status);
  // Finding the text at position 0 means that the help starts with it, with nothing printed
  // before.
  EXPECT_EQ(0u, help.output.find("Usage: imagegen-cli write -o IMAGE")) << help.output;
  EXPECT_NE(std::string::npos, help.output.find("Device options")) << help.output;
  EXPECT_EQ(help.output, RunImagegenCli("write --help").output);
  EXPECT_EQ(help.output, RunImagegenCli("write -h").output);
  // --help wins over the rest of the line, even where other options of the command have already
  // been read.
  EXPECT_EQ(help.output, RunImagegenCli("write -o x.img --help").output);

  const std::string usageHint = "\nTry 'imagegen-cli --help'.\n";
  // All of these are usage errors, so the loop expects status 2 and the hint at the end of each
  // message.
  const struct {
    const char* arguments;
    std::string output;
  } refusals[] = {
      {"help wirte", "imagegen-cli: no help for 'wirte': it is no command" + usageHint},
      {"write --dry-run=yes --boot empty",
       "imagegen-cli: --dry-run takes no value; leave out '=yes'" + usageHint},
      {"layout --block 3K",
       "imagegen-cli: unknown erasable block size '3K'; choose one of 512 Bytes, 1 KByte, "
       "2 KBytes, 4 KBytes, 8 KBytes, 16 KBytes, 32 KBytes, 64 KBytes, 128 KBytes, 256 KBytes, "
       "512 KBytes, 1 MBytes (or a short form such as 128K, 1M, 512B)" +
           usageHint},
      {"frobnicate", "imagegen-cli: unknown command 'frobnicate'" + usageHint},
  };
  for (const auto& c : refusals) {
    const auto run = RunImagegenCli(c.arguments);
    EXPECT_EQ(2, run.status) << c.arguments;
    EXPECT_EQ(c.output, run.output) << c.arguments;
  }

  // Without a command: a short usage, exit 2.
  const auto bare = RunImagegenCli("");
  EXPECT_EQ(2, bare.status);
  EXPECT_EQ(0u, bare.output.find("Usage: imagegen-cli COMMAND [options]; the commands are layout, "
                                 "write, verify, extract, info, convert, burn, read-chip.\n"))
      << bare.output;
  EXPECT_LT(bare.output.size(), 300u) << "the whole help instead of a short usage";
#ifndef _WIN32
  // ... on standard error alone (cmd.exe cannot separate the streams in the runner's command line).
  EXPECT_EQ("", RunImagegenCli("2>/dev/null").output);
#endif
}

// The manual page as man shows it: font changes dropped, "\-" a dash.
std::string ManualPageText() {
  // Reads the .in template in the source tree, not an installed page. A file that can't be opened
  // yields empty text rather than an exception, which is why the caller first asserts that ".SH
  // NAME" is there.
  std::ifstream file(std::string(IMAGEGEN_TESTS_DIR) + "/../packaging/imagegen-cli.1.in");
  // The extra parentheses around the first iterator keep the line from being parsed as the
  // declaration of a function.
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Together the two replacements turn \fB\-\-size\fR into --size, so that the page can be
  // searched for words as the user types them.
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// Every option and command the help names, every field layout prints and each section a user
// looks up has its place in the manual page.
TEST(ManualPage, CoversEverythingTheHelpAndLayoutName) {
  const std::string manual = ManualPageText();
  ASSERT_NE(std::string::npos, manual.find(".SH NAME")) << "manual page not found";
  auto mentioned = [&](const std::string& word) {
    // Letters and dashes may not touch the word on either side, so "--block" is not found inside
    // "--blocks", nor "-o" inside "--o". The word goes into the pattern unescaped, which works
    // because option names are only letters and dashes.
    const std::regex alone("(^|[^a-zA-Z-])" + word + "($|[^a-zA-Z-])");
    return std::regex_search(manual, alone);
  };
  // Gathers the general help and each command's own, since an option may be named in just one of
  // them.
  std::string help = RunImagegenCli("--help").output;
  for (const char* command :
       {"layout", "write", "verify", "extract", "info", "convert", "burn", "read-chip"})
    help += RunImagegenCli(std::string("help ") + command).output;
  // An option must stand at the start or after a space, "[", "(" or "|", so the dash inside
  // read-chip doesn't count as one. Group 2 is the option without the character before it.
  const std::regex option(R"((^|[\s\[(|])(--?[a-z][a-z-]*))");
  int options = 0;
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it, ++options)
    EXPECT_TRUE(mentioned((*it)[2])) << (*it)[2] << " is in --help but not in the manual page";
  // Keeps the loop from passing on nothing if the help comes back empty or the pattern stops
  // matching. Repeated mentions count each time.
  EXPECT_GT(options, 25);
  for (const char* word : {".B layout", ".B write", ".B verify", ".B extract", ".B info",
                           ".B convert", ".SH EXIT STATUS", ".SH IMAGE LIST FILES", ".SH 8.3 NAMES",
                           ".SH LAYOUT FIELDS", "TRAC~0RS.OGG"})
    EXPECT_NE(std::string::npos, manual.find(word)) << word;

  // The manual's example of a tilde name is the one the list gives.
  ImageList list;
  // Equal names force the list to number them. Entry 999 is the thousandth, and 1000 in base 36 is
  // 0RS: R is 27 and S is 28, so 27 * 36 + 28 = 1000.
  for (int i = 0; i < 1000; ++i) list.Append("track.ogg", 1);
  EXPECT_EQ("TRAC~0RS.OGG", ShortNameShown(list.entry(999).shortName));

  const std::string fields = RunImagegenCli("layout").output;
  // A field name runs from the start of a line to its "=". The manual must have it after .B with
  // nothing else on that line, so a mention in running text is not enough.
  const std::regex field(R"((^|\n)([a-zA-Z]+)=)");
  for (auto it = std::sregex_iterator(fields.begin(), fields.end(), field);
       it != std::sregex_iterator(); ++it)
    EXPECT_NE(std::string::npos, manual.find(".B " + (*it)[2].str() + "\n"))
        << (*it)[2] << " has no entry of its own in the manual page";
}

TEST_F(CliRun, DryRunChecksButCreatesNoFile) {
  // 3000 bytes take 6 sectors, so the image ends at 8706 + 6 = 8712. Of the default device's
  // 1048576 sectors that leaves 1039864. The contents are not audio, which brings a warning but
  // still status 0.
  MakeFile("music/a.ogg", 3000);
  auto run =
      RunImagegenCli("write --dry-run --boot empty -o " + Path("x.img") + " " + Path("music"));
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("A_OGG001.OGG  " + os::JoinPath(Path("music"), "a.ogg") +
                "\nwarning: " + os::JoinPath(Path("music"), "a.ogg") +
                " is not Ogg Vorbis (it does not look like audio); the player will not play it"
                "\nDisk Start Sector: 512\nFAT Start Sector: 513\nFAT Sectors: 8192\n"
                "Root Start Sector: 8705\nRoot Sectors: 1\nData Start Sector: 8706\n"
                "Image: 8712 sectors (4.25 MB); free space: 1039864 sectors (507.75 MB)\n"
                "Dry run: the image can be written.\n"
                "Playing time: 0:00.000 (0 files); 1 file will not play\n",
            run.output);
  EXPECT_FALSE(std::filesystem::exists(Path("x.img")));
  // Without an image name: the same plan, nothing to check about outputs.
  const std::string named = run.output;
  run = RunImagegenCli("write --dry-run --boot empty " + Path("music"));
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(named, run.output);
  run = RunImagegenCli("write --dry-run --boot empty --size 16K -o " + Path("x.img") + " " +
                       Path("music"));
  // A dry run does the space check as well, and ends with the same message and status as a real
  // write.
  EXPECT_EQ(1, run.status);
  EXPECT_EQ("imagegen-cli: Not enough space on device: " + os::JoinPath(Path("music"), "a.ogg") +
                " was not added\n",
            run.output);
}

// Patterns typed on the command line reach the program expanded, as a shell expands them on
// Linux and the program itself on Windows: each pattern's names sorted, a quoted pattern a name.
TEST_F(CliRun, PatternsStandForTheirFilesAndQuotedOnesForThemselves) {
  // song10 has one character too many for "song?", and .song3.ogg starts with a dot.
  for (const char* name : {"song2.ogg", "song10.ogg", "song1.ogg", "notes.txt", ".song3.ogg"})
    MakeFile(std::string("music/") + name, 600);
  // Left unquoted on purpose, so that the patterns built from it get expanded.
  const std::string music = Path("music") + "/";
  auto run =
      RunImagegenCli("write --dry-run --boot empty " + music + "song?.ogg " + music + "*.txt");
  ASSERT_EQ(0, run.status) << run.output;
  // The positions in the output show the order the files were added in: sorted within the first
  // pattern, then the second pattern's file.
  const size_t one = run.output.find("song1.ogg"), two = run.output.find("song2.ogg"),
               notes = run.output.find("notes.txt");
  EXPECT_LT(one, two) << run.output;
  EXPECT_LT(two, notes) << run.output;
  EXPECT_EQ(std::string::npos, run.output.find("song10.ogg"));
  EXPECT_EQ(std::string::npos, run.output.find("song3"));

  // Quoting keeps the pattern whole, so the program looks for a file with "*" in its name and
  // fails, although matching songs exist.
  run = RunImagegenCli("write --dry-run --boot empty " + test::Quoted(music + "song*.ogg"));
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("song*.ogg")) << run.output;
  // A pattern that matches nothing is named as typed.
  run = RunImagegenCli("write --dry-run --boot empty " + music + "*.wav");
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("*.wav")) << run.output;
}

// Text written to a file ends its lines as the system's text files do.
TEST_F(CliRun, HelpInAFileHasTheSystemsLineEnds) {
  ASSERT_EQ(0, RunImagegenCli("--help > " + test::Quoted(Path("help.txt"))).status);
  // Binary mode, or the stream would turn \r\n into \n on Windows and hide what is being checked.
  std::ifstream in(Path("help.txt"), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_NE(std::string::npos, text.find("Usage: imagegen-cli"));
#ifdef _WIN32
  EXPECT_NE(std::string::npos, text.find("COMMAND [options]\r\n"));
  // Windows programs answer /? with their help.
  const auto run = RunImagegenCli("/?");
  EXPECT_EQ(0, run.status);
  EXPECT_EQ(0u, run.output.find("Usage: imagegen-cli")) << run.output;
#else
  EXPECT_EQ(std::string::npos, text.find('\r'));
#endif
}

// Any path the system takes is an output: a whole path past Windows' classic 260 characters
// works on both systems; a name past the folder's limit says which limit, in the system's units.
TEST_F(CliRun, OutputPathsAsLongAsTheSystemTakes) {
  MakeFile("song.ogg", 1000);
  std::string folder = dir_.path();
  // Three folder names of 100 characters make the path longer than 300 while each name stays well
  // below 255, so only the length of the whole path is put to the test. The os functions return
  // something that tests false on success.
  for (char c : {'a', 'b', 'c'}) {
    folder += "/" + std::string(100, c);
    ASSERT_FALSE(os::CreateFolder(folder)) << folder;
  }
  const std::string image = folder + "/player.img";
  auto run = RunImagegenCli("write --preset rp_spi --boot empty -o " + test::Quoted(image) + " " +
                            test::Quoted(Path("song.ogg")));
  EXPECT_EQ(0, run.status) << run.output;
  // The report and the spare image have longer names than the image, so each has to be checked for
  // itself.
  for (const std::string& output : {image, image + ".report.txt", image + "_with_spare.img"}) {
    os::PathFacts facts;
    EXPECT_FALSE(os::Inspect(output.c_str(), facts));
    EXPECT_EQ(os::PathKind::regular, facts.kind) << output;
    EXPECT_FALSE(os::RemoveFile(output));
  }

  // 120 two-byte letters: 240 bytes, with the temporary name's ending too many bytes for a
  // name on Linux. (Windows counts them as 120 characters; wine, on a Linux file system, still
  // has the byte limit, so only Linux is asked here.)
#ifndef _WIN32
  std::string letters;
  // Each letter is two bytes in UTF-8. With ".img" the name has 244 bytes and would fit in 255,
  // but "_with_spare.img" on top makes 259, so the limit has to hold for the names derived from it
  // too.
  for (int i = 0; i < 120; ++i) letters += "\xC3\xA9";
  run = RunImagegenCli("write --preset rp_spi --boot empty -o " +
                       test::Quoted(Path(letters + ".img")) + " " + test::Quoted(Path("song.ogg")));
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find("bytes, and this folder takes names of at most 255; "
                                               "choose a shorter image name"))
      << run.output;
#endif
  // 250 plain letters and ".img" make 254, again just short of the limit until an ending is added.
  // Plain letters count the same in bytes and in characters, so this case holds on both systems
  // and only the unit in the message differs.
  run = RunImagegenCli("write --preset rp_spi --boot empty -o " +
                       test::Quoted(Path(std::string(250, 'n') + ".img")) + " " +
                       test::Quoted(Path("song.ogg")));
  EXPECT_EQ(1, run.status);
  EXPECT_NE(std::string::npos, run.output.find(std::string(" ") + os::kLengthUnit +
                                               ", and this folder takes names of at most 255"))
      << run.output;
}

// An output that is read-only is not replaced; on Windows a device's name is no output name.
TEST_F(CliRun, ReadOnlyOutputsAndDeviceNamesAreRefused) {
  MakeFile("song.ogg", 1000);
  const std::string write = "write --preset rp_spi --boot empty " + test::Quoted(Path("song.ogg"));
  // The first write makes the files that the loop then protects one at a time.
  ASSERT_EQ(0, RunImagegenCli(write + " -o " + test::Quoted(Path("p.img"))).status);
  // Each output is tried alone, since one read-only companion must stop the write as surely as the
  // image itself.
  for (const std::string& output : {Path("p.img"), Path("p.img.report.txt")}) {
    namespace fs = std::filesystem;
    fs::permissions(output,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // An unchanged time shows that the refusal came before the protected file was replaced, which
    // the exit status alone would not.
    const auto before = fs::last_write_time(output);
    const auto run = RunImagegenCli(write + " -o " + test::Quoted(Path("p.img")));
    EXPECT_EQ(1, run.status);
    EXPECT_NE(std::string::npos,
              run.output.find(output + " is read-only and is not replaced; make it writable, or "
                                       "choose another image name"))
        << run.output;
    EXPECT_EQ(before, fs::last_write_time(output));
    // Makes the file writable again, so that in the next round only the other output can be the
    // cause of the refusal.
    fs::permissions(output, fs::perms::owner_write, fs::perm_options::add);
  }
#ifdef _WIN32
  // The names are reserved in either case and with an extension too.
  for (const char* name : {"CON", "nul.img", "aux.img", "com1.img", "LPT1"}) {
    const auto run = RunImagegenCli(write + " -o " + test::Quoted(Path(name)));
    EXPECT_EQ(1, run.status) << name;
    // The message names the part before the dot: "nul" for nul.img. CON has no dot, so find gives
    // npos and substr keeps the whole name.
    const std::string base = std::string(name).substr(0, std::string(name).find('.'));
    EXPECT_NE(std::string::npos,
              run.output.find(base + " is a device name on Windows; choose another name"))
        << run.output;
  }
#endif
}

}  // namespace
}  // namespace imagegen::cli
