// Shows the window as docs/window.png pictures it: the SPI player's device and the four songs of
// a folder on the image, the second one chosen. Driven through the platform interface only, so
// that every backend can draw the same picture. scripts/window_screenshot.sh runs it under Xvfb
// and takes the picture.
//
//   window_screenshot FOLDER [SCENE]
//
// A scene shows one more thing over that state: "written", the status line after the image
// was written to FOLDER/../player.img; "progress", the progress bar as a write shows it halfway;
// "reordered", the last song dragged to the top of the image list.
#include <algorithm>
#include <cstdio>
#include <optional>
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

// The system's dialogs, but the image's name is given and every question answered Yes: the
// picture shows the window after a write, with no dialog over it.
class ScriptedDialogs : public imagegen::ui::Dialogs {
 public:
  ScriptedDialogs(imagegen::ui::Dialogs& system, std::string image)
      : system_(system), image_(std::move(image)) {}
  std::optional<std::string> AskSavePath(const std::string&, const std::string&) override {
    return image_;
  }
  std::optional<std::string> AskOpenPath(const std::string& name,
                                         const std::string& filter) override {
    return system_.AskOpenPath(name, filter);
  }
  std::optional<std::string> AskFolder(const std::string& title,
                                       const std::string& start) override {
    return system_.AskFolder(title, start);
  }
  void ShowMessage(const std::string& caption, const std::string& text) override {
    system_.ShowMessage(caption, text);
  }
  void ShowError(const std::string& caption, const std::string& text) override {
    system_.ShowError(caption, text);
  }
  bool AskYesNo(const std::string&, const std::string&) override { return true; }

 private:
  imagegen::ui::Dialogs& system_;
  std::string image_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string whyNot;
  auto platform = imagegen::ui::StartPlatform(argc, argv, {}, whyNot);
  if (argc < 2 || argc > 3 || !platform) {
    std::fprintf(stderr, "usage: window_screenshot FOLDER [SCENE] (with a display) %s\n",
                 whyNot.c_str());
    return 2;
  }
  const std::string folder = argv[1], scene = argc == 3 ? argv[2] : "";
  platform->SetTitle(imagegen::kApplicationTitle);
  ScriptedDialogs dialogs(platform->StandardDialogs(), folder + "/../player.img");
  imagegen::ui::MainWindow form(*platform, dialogs);
  form.PlatformWindow().Show();
  form.spiPlayerBoot->Click();
  form.folderList->SetDirectory(argv[1]);
  imagegen::ui::FileListBox& files = *form.fileList;
  for (const char* song :
       {"01 Welcome.ogg", "02 Menu music.ogg", "03 Battery low.ogg", "04 Goodbye.ogg"})
    files.Open(Row(files, song));
  files.Choose(Row(files, "02 Menu music.ogg"));
  if (scene == "written") form.writeImageButton->Click();
  if (scene == "progress") {
    form.fileInfoLabel->SetText("Adding file 2/4  ");
    form.progressBar->ShowProgress(45, 100);
  }
  if (scene == "reordered") {
    form.imageListBox->SelectRows({3});
    form.imageListBox->DragSelectedRowsTo(0);
  }
  return platform->Run();
}
