// The window program: the application title, the main window with the image list file it was
// given, if any, and the event loop until the window is closed. The platform is whichever backend
// the build links.
#include <cstdio>

#include "model/hooks.h"
#include "os/entry.h"
#include "ui/main_window.h"
#include "ui/platform/platform.h"

// Called with the arguments in UTF-8 on every system (os/entry.h): a list file's name in any
// language opens.
int imagegen::os::ProgramMain(int argc, char** argv) {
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
  platform->SetTitle(imagegen::kApplicationTitle);
  imagegen::ui::MainWindow window(*platform, platform->StandardDialogs());
  window.PlatformWindow().Show();
  // An image list opened with the program, as the Explorer does for "Open with".
  if (argc > 1) window.OpenImageListAtStart(argv[1]);
  return platform->Run();
}
