// Shows the window as docs/window.png pictures it: the SPI player's device and the four songs of
// a folder on the image, the second one chosen. Driven through the platform interface only, so
// that every backend can draw the same picture. scripts/window_screenshot.sh runs it under Xvfb
// and takes the picture. With "convert", the window of File > "Add and Convert Audio..." opens
// over it with four sound files of FOLDER/Sounds listed (made here, minutes of a hissing tone);
// with "converting", their conversion to fit the device runs as well, slowly enough to be seen.
//
//   window_screenshot FOLDER [SCENE]
//
// A scene shows one more thing over that state: "written", the status line after the image
// was written to FOLDER/../player.img; "undone", the list written brought back by Undo; "progress",
// the progress bar as a write shows it halfway; "reordered", the last song dragged to the top of
// the image list; "convert" and "converting" the conversion's window, as said above; "duplicates",
// every song chosen and added again, which asks about the songs the list holds already; "recent",
// two list files and the songs' folder kept as an earlier run keeps them, for File > Recent Lists
// and Go to Last Folder; "longlines", names too long for the lists (a folder, and a song that is
// added too) with the image list given the keyboard focus by Tab and nothing selected in it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "model/user_settings.h"
#include "ui/main_window.h"
#include "ui/platform/platform.h"
#include "ui/progress_texts.h"
#include "ui/recent_lists.h"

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
  std::vector<std::string> AskOpenPaths(const std::string& filter) override {
    return system_.AskOpenPaths(filter);
  }
  // Yes, but to the offer to convert the sound files added: the pictures are of the main window
  // unless the scene opens the conversion's window itself.
  bool AskYesNo(const std::string&, const std::string& text) override {
    return text.find("Convert") == std::string::npos;
  }
  // Shown by the system, for the picture of the question itself.
  int AskChoice(const std::string& caption, const std::string& text,
                const std::vector<std::string>& answers, int preferred) override {
    return system_.AskChoice(caption, text, answers, preferred);
  }

 private:
  imagegen::ui::Dialogs& system_;
  std::string image_;
};

void Store(std::string& bytes, uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes += char((value >> (8 * i)) & 0xFF);
}

// A WAV file of 16-bit stereo at 44100 Hz: a tone under a hiss, which no encoder makes small.
void WriteHissingTone(const std::string& path, int seconds, int pitch) {
  const uint32_t frames = 44100u * uint32_t(seconds), dataBytes = frames * 4;
  std::string bytes = "RIFF";
  bytes.reserve(44 + dataBytes);
  Store(bytes, 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  Store(bytes, 16, 4);         // the format chunk's size
  Store(bytes, 1, 2);          // PCM
  Store(bytes, 2, 2);          // channels
  Store(bytes, 44100, 4);      // frames per second
  Store(bytes, 44100 * 4, 4);  // bytes per second
  Store(bytes, 4, 2);          // bytes per frame
  Store(bytes, 16, 2);         // bits per sample
  bytes += "data";
  Store(bytes, dataBytes, 4);
  uint32_t noise = 12345;
  for (uint32_t f = 0; f < frames; ++f) {
    noise = noise * 1664525u + 1013904223u;
    const double value = 0.4 * std::sin(6.283185307179586 * pitch * f / 44100.0) +
                         0.3 * (double(noise >> 8) / double(1 << 24) - 0.5);
    const uint32_t sample = uint32_t(int16_t(value * 32000)) & 0xFFFF;
    Store(bytes, sample | sample << 16, 4);
  }
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

void ShowConversion(imagegen::ui::MainWindow& form, const std::string& folder, bool start) {
  const std::filesystem::path sounds = std::filesystem::path(folder) / "Sounds";
  const std::filesystem::path songs = std::filesystem::path(folder) / "Songs";
  std::filesystem::create_directories(sounds);
  std::filesystem::create_directories(songs);
  std::vector<std::string> paths;
  int pitch = 330;
  for (const char* name : {"Intro.wav", "Theme.wav", "Ending.wav", "Credits.wav"}) {
    paths.push_back((sounds / name).string());
    WriteHissingTone(paths.back(), 150, pitch += 110);
  }
  form.Conversions().ConvertTheseFiles(paths);
  imagegen::ui::ConvertDialog& dialog = *form.Conversion();
  dialog.ShowFolder(songs.string());
  dialog.channelsChoice->Choose(2);
  dialog.fitToDevice->Click();
  if (start) dialog.convertButton->Click();
}

// A folder and a song whose names are wider than the lists; the song goes on the image too, and
// the focus moves by Tab to the image list, where nothing is selected.
void ShowLongLines(imagegen::ui::MainWindow& form, const std::string& folder) {
  namespace fs = std::filesystem;
  const fs::path music(folder);
  fs::create_directories(music / "Songs recorded at the spring concert of the school choir");
  const std::string song = "05 Goodbye from the whole choir, with the audience singing along.ogg";
  fs::copy_file(music / "04 Goodbye.ogg", music / song, fs::copy_options::overwrite_existing);
  form.Browser().folderList->PressKey(imagegen::ui::BrowseKey::reread);
  imagegen::ui::FileListBox& files = *form.Browser().fileList;
  files.Reread();
  files.Open(Row(files, song));
  form.imageListBox->SelectRows({});
  imagegen::ui::Window& window = form.PlatformWindow();
  for (int i = 0; i < 60 && window.FocusedControl() != form.imageListBox; ++i) window.PressTab();
}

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
  platform->SetTitle(imagegen::ui::kApplicationTitle);
  if (scene == "recent") {
    imagegen::RememberValues(imagegen::ui::kLastFolderSetting, {folder});
    const std::filesystem::path lists =
        (std::filesystem::path(folder) / ".." / "Lists").lexically_normal();
    for (const char* list : {"holiday.txt", "party.txt"})
      imagegen::ui::KeepRecentList((lists / list).string());
  }
  ScriptedDialogs dialogs(platform->StandardDialogs(), folder + "/../player.img");
  imagegen::ui::MainWindow form(*platform, dialogs);
  form.PlatformWindow().Show();
  form.Firmware().spiPlayerBoot->Click();
  form.Browser().folderList->SetDirectory(argv[1]);
  imagegen::ui::FileListBox& files = *form.Browser().fileList;
  for (const char* song :
       {"01 Welcome.ogg", "02 Menu music.ogg", "03 Battery low.ogg", "04 Goodbye.ogg"})
    files.Open(Row(files, song));
  files.Choose(Row(files, "02 Menu music.ogg"));
  if (scene == "written" || scene == "undone") form.Writer().writeImageButton->Click();
  if (scene == "undone") form.undoItem->Click();  // the list just written comes back
  if (scene == "progress") {
    form.Browser().fileInfoLabel->SetText("Adding file 2/4  ");
    form.Browser().progressBar->ShowProgress(45, 100);
  }
  if (scene == "reordered") {
    form.imageListBox->SelectRows({3});
    form.imageListBox->DragSelectedRowsTo(0);
  }
  if (scene == "duplicates")
    platform->PostToUiThread([&] {
      files.PressKey(imagegen::ui::BrowseKey::selectAll);
      form.Browser().addButton->Click();
    });
  if (scene == "longlines") ShowLongLines(form, argv[1]);
  if (scene == "convert" || scene == "converting")
    ShowConversion(form, argv[1], scene == "converting");
  return platform->Run();
}
