// The window program: the application title, the main window with the image list file it was
// given, if any, and the event loop until the window is closed. The platform is whichever backend
// the build links.
#include <cstdio>
#include <cstring>

#include "imagegen_version.h"
#include "model/player_firmware.h"
#include "os/entry.h"
#include "ui/main_window.h"
#include "ui/platform/platform.h"
#include "ui/progress_texts.h"

namespace {

constexpr char kHelp[] =
    "Usage: imagegen [FILE]\n"
    "Opens the window of Image Generator, which writes device images for the KT5428B/KT5428C\n"
    "player chips. FILE, an image list file or a device image (or a chip's dump), is opened in\n"
    "it as File > Open Image List... or File > Open Image... opens it.\n"
    "\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "imagegen-cli writes and reads images without a window.\n";

// --help and --version answer before any display is looked for, so that they work anywhere.
bool AnswersAlone(int argc, char** argv, int& status) {
  if (argc < 2) return false;
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    std::fputs(kHelp, stdout);
  } else if (!std::strcmp(argv[1], "--version")) {
    std::printf("imagegen %s\n%s\n", imagegen::kVersion, imagegen::FirmwareBuildText());
  } else {
    return false;
  }
  status = 0;
  return true;
}

}  // namespace

// Called with the arguments in UTF-8 on every system (os/entry.h): a file's name in any
// language opens.
int imagegen::os::ProgramMain(int argc, char** argv) {
  if (int status = 0; AnswersAlone(argc, argv, status)) return status;
  std::string whyNot;
  std::unique_ptr<imagegen::ui::Platform> platform =
      imagegen::ui::StartPlatform(argc, argv, {}, whyNot);
  if (!platform) {
    std::fprintf(stderr,
                 "imagegen: %s; run it in a desktop session, or write images with "
                 "imagegen-cli.\n",
                 whyNot.c_str());
    return 1;
  }
  // What is left once the toolkit has taken its own options.
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "imagegen: %s; give at most one file to open. Try 'imagegen --help'.\n",
                 argc > 2 ? "too many arguments"
                          : ("unknown option '" + std::string(argv[1]) + "'").c_str());
    return 2;
  }
  platform->SetTitle(imagegen::ui::kApplicationTitle);
  imagegen::ui::MainWindow window(*platform, platform->StandardDialogs());
  window.PlatformWindow().Show();
  // A file opened with the program, as the Explorer's "Open with" and a desktop's file
  // manager open it.
  if (argc > 1) window.OpenFile(argv[1]);
  return platform->Run();
}
