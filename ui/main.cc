// The window program: the application title, the main window, and the event loop until the
// window is closed. The platform is whichever backend the build links.
#include <cstdio>

#include "model/hooks.h"
#include "ui/main_window.h"
#include "ui/platform/platform.h"

int main(int argc, char** argv) {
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
  return platform->Run();
}
