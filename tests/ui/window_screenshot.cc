// Shows the window as docs/window.png pictures it: the SPI player's device and the four songs of
// a folder on the image, the second one chosen. Driven through the platform interface only, so
// that every backend can draw the same picture. scripts/window_screenshot.sh runs it under Xvfb
// and takes the picture.
//
//   window_screenshot FOLDER
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/hooks.h"
#include "ui/main_window.h"
#include "ui/platform/platform.h"

namespace {

int Row(const imagegen::ui::FileListBox& files, const std::string& name) {
  const std::vector<std::string> names = files.Names();
  return int(std::find(names.begin(), names.end(), name) - names.begin());
}

}  // namespace

int main(int argc, char** argv) {
  std::string whyNot;
  auto platform = imagegen::ui::StartPlatform(argc, argv, {}, whyNot);
  if (argc != 2 || !platform) {
    std::fprintf(stderr, "usage: window_screenshot FOLDER (with a display) %s\n", whyNot.c_str());
    return 2;
  }
  platform->SetTitle(imagegen::kApplicationTitle);
  imagegen::ui::MainWindow form(*platform, platform->StandardDialogs());
  form.PlatformWindow().Show();
  form.spiPlayerBoot->Click();
  form.folderList->SetDirectory(argv[1]);
  imagegen::ui::FileListBox& files = *form.fileList;
  for (const char* song :
       {"01 Welcome.ogg", "02 Menu music.ogg", "03 Battery low.ogg", "04 Goodbye.ogg"})
    files.Open(Row(files, song));
  files.Choose(Row(files, "02 Menu music.ogg"));
  return platform->Run();
}
