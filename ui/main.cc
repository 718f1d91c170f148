// The window program: the application title, the window Form1, and the event loop until the
// window is closed. The platform is whichever backend the build links.
#include <cstdio>

#include "model/hooks.h"
#include "ui/platform/platform.h"
#include "ui/main_window.h"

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
  imagegen::ui::TForm1 Form1(*platform, platform->StandardDialogs());
  Form1.Form().Show();
  return platform->Run();
}
