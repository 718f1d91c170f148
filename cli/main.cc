// imagegen-cli: the image generator's core, driven from the command line for scripted,
// repeatable builds.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/printing.h"
#include "imagegen_version.h"
#include "model/directory_listing.h"
#include "model/integer_text.h"
#include "model/player_firmware.h"
#include "os/arguments.h"
#include "os/entry.h"
#include "os/terminal.h"

namespace imagegen::cli {
namespace {

// One table serves the help, the short usage, the lookup and the call itself, so a new command
// needs only a row here: name, usage, summary, function. The continuation lines inside the texts
// carry their own six spaces, to line up with the indent PrintHelp puts before a summary;
// PrintHelp and PrintCommandHelp do not wrap or indent them.
const Command kCommands[] = {
    {"layout", "layout [device options] [--files N | --list FILE]",
     "print the device's sector map, one field a line (name=value); with --list, for the\n"
     "      list's settings and files, and then smallestSize=, the smallest nominal size at\n"
     "      the list's memory, block and page settings that holds its files (none if no size does)",
     RunLayout},
    {"write",
     "write -o IMAGE [device options] [--dry-run] [--verify] [--strict] PATH... | --list FILE",
     "write IMAGE, IMAGE.report.txt and IMAGE_with_spare.img from the files and directories\n"
     "      given (a directory adds its files sorted by name, without subdirectories and\n"
     "      hidden files), or from the settings and files of an image list file, whose\n"
     "      settings the device options given replace; --dry-run checks everything and\n"
     "      creates no file; --verify then checks the image as verify does. A file that the\n"
     "      player will not play (not Ogg Vorbis, or a damaged stream) is a warning, with\n"
     "      --strict an error that writes nothing; the last line gives the playing time",
     RunWrite},
    {"verify",
     "verify IMAGE [device options] [--files PATH... | --list FILE] [--decode]\n"
     "      [--compare BURNED]",
     "read IMAGE back and check its boot header, volume, files and spare copy for the device\n"
     "      settings it was written with: those of the report beside IMAGE, else those its own\n"
     "      bytes give (the first line says which), with the device options given in their\n"
     "      place; --files compares the files with their sources, given as for write; --list takes "
     "the settings and the files from an image list file;\n"
     "      the files given or listed are all the image may hold (none: an image without\n"
     "      files); exits 0 only when all holds. IMAGE may be a dump of 528-byte sectors (512\n"
     "      data bytes and 16 spare bytes, as the spare copy and NAND programmers have them):\n"
     "      its spare bytes are not data, and when all holds the sectors whose spare bytes are\n"
     "      not 0xFF are listed. A file longer than the device is refused by its length.\n"
     "      --decode then decodes every song where it lies, as the player will, and names each\n"
     "      file that does not play to its end and the time where it stops. --compare, for a chip\n"
     "      read back (read-chip), then compares it with the image BURNED onto it, the rest of\n"
     "      the chip erased, and names the first address where they differ",
     RunVerify},
    {"extract", "extract IMAGE DIR [device options] [--force]",
     "find the settings and check IMAGE (or a dump of 528-byte sectors) as verify does, then\n"
     "      write each of its files into DIR under its 8.3 name (where that is no file name on "
     "Linux or Windows, a plain\n"
     "      name made from it), in directory order, and DIR/image.list with the device options\n"
     "      and the files; then plan that list as write --list does and say whether it makes\n"
     "      the same image, or how it differs (exit 1). Without --boot the boot area says which\n"
     "      boot code it holds, and a boot code file goes to DIR/boot.img. Nothing in DIR is\n"
     "      replaced. A damaged image is refused; --force takes out the files that can be read,\n"
     "      says which could not and exits 1",
     RunExtract},
    {"info", "info PATH...",
     "say what each file is to the player, which plays Ogg Vorbis alone: its kind, channels,\n"
     "      sample rate, bit rate, playing time (m:ss.mmm) and bytes; a damaged stream says\n"
     "      where it breaks. A directory gives its files as write takes them. Then the total\n"
     "      playing time; exits 1 when a file will not play or cannot be read",
     RunInfo},
    {"convert",
     "convert IN... -o DIR [--rate HZ] [--channels 1|2] [--quality Q | --fit [device options]\n"
     "      [--list FILE]] [--force] [--jobs N]",
     "make each sound file (WAV, AIFF, FLAC, MP3, Ogg Vorbis, Ogg Opus; a directory gives its\n"
     "      files) into DIR/NAME.ogg, Ogg Vorbis as the player plays it, keeping its title,\n"
     "      artist and album: at the input's rate and channels unless --rate and --channels\n"
     "      say otherwise, at --quality Q (-1 to 10, as oggenc's; 3). --fit chooses the\n"
     "      highest quality, in steps of 0.5, at which all the songs fit the device after the\n"
     "      files of --list. The same files and settings give the same bytes. Files convert on\n"
     "      all cores (--jobs N: on N). No file is replaced without --force; a file that\n"
     "      cannot be converted is named with the reason, the others still convert, and the\n"
     "      exit status is then 1",
     RunConvert},
    {"burn",
     "burn IMAGE --programmer NAME[:PARAMS] [--chip NAME] [--allow-larger-chip]\n"
     "      [--flashrom PATH]",
     "check IMAGE as verify does (never burning one that is not sound), find the SPI flash\n"
     "      chip on the programmer through flashrom (its -p NAME[:PARAMS]: ch341a_spi,\n"
     "      ft2232_spi:type=2232H, serprog:dev=/dev/ttyUSB0:115200, ...) and say which it is;\n"
     "      --chip names one where several definitions match. A chip smaller than the image's\n"
     "      device is refused, a larger one burned only with --allow-larger-chip. Writes the\n"
     "      image and erases the rest of the chip in one run, reads the whole chip back and\n"
     "      compares it; the last line gives the chip, bytes, time and the SHA-256 of its\n"
     "      content. Ctrl+C stops, leaving the chip partly written. --flashrom gives the\n"
     "      flashrom program (1.3) to run",
     RunBurn},
    {"read-chip", "read-chip OUT --programmer NAME[:PARAMS] [--chip NAME] [--flashrom PATH]",
     "read the whole SPI flash chip on the programmer into the new file OUT (an existing\n"
     "      file is never replaced), which verify and extract take as an image",
     RunReadChip},
};

// Commands appear in the order of kCommands. The texts are passed as arguments to a fixed format,
// so a percent sign in a summary would be printed as it stands.
void PrintHelp() {
  Print(
      "Usage: imagegen-cli COMMAND [options]\n\n"
      "Writes device images for the KT5428B/KT5428C player chips.\n\nCommands:\n");
  for (const Command& command : kCommands)
    Print("  %s\n      %s\n", command.usage, command.summary);
  Print("\n%s", kDeviceOptionsHelp);
  Print(
      "\nA long option takes its value as the next word or after '=': --size 16M, --size=16M.\n"
      "imagegen-cli help COMMAND, or COMMAND --help, prints one command's help.\n"
      "imagegen-cli --version prints the version.\n"
      "\nExit status: 0 on success, 1 when the image cannot be made, 2 for a bad command "
      "line.\n");
}

// The match is exact, including case. The result points into the static table and stays valid for
// the whole run; nullptr means no such command, which both callers in Run turn into a UsageError
// with their own wording.
const Command* FindCommand(const char* name) {
  for (const Command& command : kCommands) {
    if (!std::strcmp(name, command.name)) return &command;
  }
  return nullptr;
}

// The device options are printed after the help of every command, including those such as info
// that take none of them.
void PrintCommandHelp(const Command& command) {
  Print("Usage: imagegen-cli %s\n  %s\n\n%s", command.usage, command.summary, kDeviceOptionsHelp);
}

// Without a command: what to type, on standard error, as GNU tools answer a bare call.
void PrintShortUsage() {
  std::string names;
  // The separator depends on whether names is still empty, so there is no comma before the first
  // command: "layout, write, verify, ...".
  for (const Command& command : kCommands)
    names += std::string(names.empty() ? "" : ", ") + command.name;
  PrintToErrorStream(
      "Usage: imagegen-cli COMMAND [options]; the commands are %s.\n"
      "Try 'imagegen-cli --help' for all of them, 'imagegen-cli help COMMAND' for one.\n",
      names.c_str());
}

// Run asks this of the first word only. Further along the command line, --help and -h are told
// apart.
bool IsHelpWord(const char* word) {
  return !std::strcmp(word, "--help") || !std::strcmp(word, "-h");
}

// Sorts out the calls that run no command, then hands the rest to the command's function and
// returns its exit status. The order matters: argv[1] may be read only once argc < 2 has been
// dealt with, and argv[2] only once "help" on its own has. Mistakes in the command line are thrown
// as UsageError for ProgramMain to report.
int Run(int argc, char** argv) {
  // The console is asked about only when no argument was given, so a script that names a command
  // is never held up waiting for a key.
  if (argc < 2 && os::ConsoleClosesWithProgram()) {
    // Started from the Explorer: the window would close before anyone could read a word.
    PrintHelp();
    Print("\nimagegen-cli is used from a command prompt. Press any key to close this window.\n");
    // The standard output may be buffered, and the text must be on the screen before the program
    // stops to wait for the key.
    std::fflush(stdout);
    os::WaitForKeyPress();
    return 0;
  }
  // A bare call is a bad command line and exits with 2, unlike a request for help, which exits
  // with 0.
  if (argc < 2) {
    PrintShortUsage();
    return 2;
  }
  if (IsHelpWord(argv[1]) || (!std::strcmp(argv[1], "help") && argc == 2)) {
    PrintHelp();
    return 0;
  }
  // "help" with nothing after it has returned above, so argv[2] exists here.
  if (!std::strcmp(argv[1], "help")) {
    const Command* command = FindCommand(argv[2]);
    if (!command) throw UsageError(std::string("no help for '") + argv[2] + "': it is no command");
    // The name is looked up before the extra words are counted, so "help foo bar" complains about
    // foo, not about the number of words.
    if (argc > 3) throw UsageError("help takes one command: help COMMAND");
    PrintCommandHelp(*command);
    return 0;
  }
  // Like "help", this is recognised only as the first word. After a command name it goes to that
  // command as an ordinary argument.
  if (!std::strcmp(argv[1], "--version")) {
    Print("imagegen-cli %s\n%s\n", kVersion, FirmwareBuildText());
    return 0;
  }
  const Command* command = FindCommand(argv[1]);
  if (!command) throw UsageError(std::string("unknown command '") + argv[1] + "'");
  // --help anywhere among the options, -h in place of them.
  for (int i = 2; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
    // The scan ends at "--", so "info -- --help" looks at a file of that name. -h counts only
    // directly after the command: "info -h" prints the help, while "info a.ogg -h" goes on to
    // info, which refuses -h as an unknown option.
    if (!std::strcmp(argv[i], "--help") || (i == 2 && !std::strcmp(argv[i], "-h"))) {
      PrintCommandHelp(*command);
      return 0;
    }
  }
  // Reading starts at index 2, past the program's name and the command's name, so the command sees
  // only its own arguments.
  ArgumentReader args(argc, argv, 2);
  return command->run(args);
}

}  // namespace
}  // namespace imagegen::cli

// The outermost layer: it rebuilds the arguments, runs the command and turns exceptions into exit
// statuses. A UsageError gives 2 with a hint to the help; another std::exception gives 1 with its
// message alone. Commands can therefore throw from any depth and need not print the error
// themselves.
int imagegen::os::ProgramMain(int argc, char** argv) {
  std::setlocale(LC_ALL, "");  // the report's dates and times in the user's formats
  try {
    std::vector<std::string> arguments =
        imagegen::os::ProgramArguments(argc, argv, imagegen::NameLessIgnoringCase);
    // The program's name goes to the front so that Run finds the command at index 1, as in an
    // ordinary argv. argc can be 0 on some systems, and then there is no argv[0] to copy.
    arguments.insert(arguments.begin(), argc > 0 ? argv[0] : "imagegen-cli");
    std::vector<char*> pointers;
    // These pointers lead into the strings of arguments. That vector must not grow or change from
    // here on, and it has to outlive the call to Run.
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    // An argv ends with a null pointer at argv[argc], and code that is handed one may rely on it.
    pointers.push_back(nullptr);
    // The count comes from arguments, not from pointers, which has the null at its end.
    // "imagegen-cli info a.ogg" gives 3 arguments and 4 pointers, and argc has to be 3.
    return imagegen::cli::Run(static_cast<int>(arguments.size()), pointers.data());
  } catch (const imagegen::cli::UsageError& e) {
    // Handlers are tried in the order they are written, so the one for UsageError has to stay
    // above the general one; below it, a bad command line could end with status 1 and without the
    // hint.
    imagegen::cli::PrintError(std::string(e.what()) + "\nTry 'imagegen-cli --help'.");
    return 2;
  } catch (const std::exception& e) {
    // Whatever a command lets through ends here, such as a FileError that it does not catch
    // itself, as info does for each file.
    imagegen::cli::PrintError(e.what());
    return 1;
  }
}
