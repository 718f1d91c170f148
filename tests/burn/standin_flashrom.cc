// A stand-in for flashrom where none runs (Windows under wine): it answers as Debian's flashrom
// 1.3.0 answered on Linux, with the words and exit statuses kept in tests/burn/transcripts, and
// keeps an emulated chip's content in the file its image= parameter names, as flashrom's dummy
// programmer does. Only the runs the tests make are known. Two additions for the tests of the
// process seam: --arguments prints each argument on a line of its own in brackets; among the
// dummy's parameters, slow=MS waits MS milliseconds after each erase block, and ctrlc=FILE
// writes the stand-in's process id into FILE and presses Ctrl+C in the terminal of the program
// that started it as the write begins, as a user would, and goes on writing as if it had not
// heard it, so that only that program can end it.
#ifdef _WIN32
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "os/entry.h"

namespace {

struct EmulatedChip {
  const char* emulate;
  const char* vendor;
  const char* name;
  int64_t bytes;
};
const EmulatedChip kChips[] = {
    {"W25Q128FV", "Winbond", "W25Q128.V", 16 << 20},
    {"SST25VF032B", "SST", "SST25VF032B", 4 << 20},
    {"M25P10.RES", "Micron/Numonyx/ST", "M25P10", 128 << 10},
};

void Say(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

std::filesystem::path PathOf(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// Says the transcript's words and gives its exit status.
int Answer(const std::string& name) {
  std::ifstream file(PathOf(std::string(STANDIN_TRANSCRIPTS) + "/" + name + ".txt"),
                     std::ios::binary);
  std::string status, text;
  std::getline(file, status);
  text.assign(std::istreambuf_iterator<char>(file), {});
  Say(text);
  return std::stoi(status.substr(5));
}

// The transcript's lines up to the first that holds until (not included).
std::string LinesBefore(const std::string& name, const std::string& until) {
  std::ifstream file(PathOf(std::string(STANDIN_TRANSCRIPTS) + "/" + name + ".txt"),
                     std::ios::binary);
  std::string line, text;
  std::getline(file, line);  // the exit status
  while (std::getline(file, line) && line.find(until) == std::string::npos) text += line + "\n";
  return text;
}

// "dummy:emulate=SST25VF032B,image=C:\chip.bin": the name and each parameter.
std::map<std::string, std::string> Parameters(const std::string& programmer, std::string& name) {
  std::map<std::string, std::string> parameters;
  const size_t colon = programmer.find(':');
  name = programmer.substr(0, colon);
  if (colon == std::string::npos) return parameters;
  size_t at = colon + 1;
  while (at <= programmer.size()) {
    size_t end = programmer.find(',', at);
    if (end == std::string::npos) end = programmer.size();
    const std::string item = programmer.substr(at, end - at);
    const size_t equals = item.find('=');
    parameters[item.substr(0, equals)] = equals == std::string::npos ? "" : item.substr(equals + 1);
    at = end + 1;
  }
  return parameters;
}

std::string FoundLine(const EmulatedChip& chip) {
  return "Found " + std::string(chip.vendor) + " flash chip \"" + chip.name + "\" (" +
         std::to_string(chip.bytes / 1024) + " kB, SPI) on dummy.\n";
}

std::vector<char> ChipContent(const std::string& imagePath, int64_t bytes) {
  std::vector<char> content(size_t(bytes), char(0xFF));
  std::ifstream file(PathOf(imagePath), std::ios::binary);
  if (file) file.read(content.data(), std::streamsize(bytes));
  return content;
}

void WriteFile(const std::string& path, const std::vector<char>& content) {
  std::ofstream file(PathOf(path), std::ios::binary | std::ios::trunc);
  file.write(content.data(), std::streamsize(content.size()));
}

#ifdef _WIN32
BOOL WINAPI KeepGoing(DWORD) { return TRUE; }
#endif

// Ctrl+C in the terminal of the program that started this one. On Windows this program runs on
// a console of its own, so it joins its starter's console to press it there.
void PressCtrlCForStarter(const std::string& processIdFile) {
#ifdef _WIN32
  const std::string id = std::to_string(::GetCurrentProcessId());
  ::FreeConsole();
  ::AttachConsole(ATTACH_PARENT_PROCESS);
  ::SetConsoleCtrlHandler(KeepGoing, TRUE);
  std::ofstream(PathOf(processIdFile), std::ios::binary) << id;
  ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
#else
  std::ofstream(PathOf(processIdFile), std::ios::binary) << ::getpid();
  ::kill(::getppid(), SIGINT);
#endif
}

}  // namespace

int imagegen::os::ProgramMain(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string programmer, chipName, writePath, readPath;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--arguments") {
      for (size_t j = i + 1; j < args.size(); ++j) Say("[" + args[j] + "]\n");
      return 0;
    }
    if (args[i] == "--version") return Answer("version");
    if (args[i] == "--help") return Answer("help");
    const bool valued = i + 1 < args.size();
    if (args[i] == "-p" && valued)
      programmer = args[++i];
    else if (args[i] == "-c" && valued)
      chipName = args[++i];
    else if (args[i] == "-w" && valued)
      writePath = args[++i];
    else if (args[i] == "-r" && valued)
      readPath = args[++i];
  }
  std::string name;
  std::map<std::string, std::string> parameters = Parameters(programmer, name);
  if (name == "ch341a_spi") return Answer("ch341a_absent");
  if (name == "ft2232_spi") return Answer("ft2232_absent");
  if (name == "serprog") return Answer("serprog_absent");
  if (name != "dummy") return Answer("unknown_programmer");
  const std::string emulate = parameters["emulate"];
  if (emulate.empty()) return Answer("no_chip");
  if (emulate == "VARIABLE_SIZE" && parameters["size"] == "4096")
    return Answer("probe_variable_4k");
  if (emulate == "MX25L6436" && chipName.empty()) return Answer("detect_several");
  const EmulatedChip* chip = nullptr;
  for (const EmulatedChip& known : kChips)
    if (emulate == known.emulate) chip = &known;
  if (!chip || (!chipName.empty() && chipName != chip->name)) return Answer("unknown_chip");
  const std::string header = LinesBefore("detect_w25q128", "Found ");
  const std::string imagePath = parameters["image"];
  if (!writePath.empty()) {
    if (parameters["hwwp"] == "yes") return Answer("write_protected");
    Say(header + FoundLine(*chip) + "Reading old flash chip contents... done.\n" +
        "Erasing and writing flash chip... Trying erase function 0... ");
    const int pause = parameters.count("slow") ? std::stoi(parameters["slow"]) : 0;
    if (parameters.count("ctrlc")) PressCtrlCForStarter(parameters["ctrlc"]);
    char block[48];
    for (int64_t at = 0; at < chip->bytes; at += 4096) {
      std::snprintf(block, sizeof block, "0x%06llx-0x%06llx:W%s", static_cast<long long>(at),
                    static_cast<long long>(at + 4095), at + 4096 < chip->bytes ? ", " : "\n");
      Say(block);
      if (pause > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    }
    WriteFile(imagePath, ChipContent(writePath, chip->bytes));
    Say("Erase/write done.\n");
    return 0;
  }
  if (!readPath.empty()) {
    Say(header + FoundLine(*chip) + "Reading flash... ");
    WriteFile(readPath, ChipContent(imagePath, chip->bytes));
    Say("done.\n");
    return 0;
  }
  Say(header + FoundLine(*chip) + "No operations were specified.\n");
  return 0;
}
