// Shows the window of File > "Burn to SPI Flash..." for a picture of it: an SPI image of 16 MBytes
// of the files of FOLDER written to FOLDER/../player.img, then the burn window with its chip
// detected ("detected") or its burn under way ("burning"). A programmer that answers slowly stands
// in for flashrom and the hardware, unless PROGRAMMER is given: then flashrom drives that one (as
// "dummy:emulate=W25Q128FV,image=/tmp/chip.bin").
//
//   burn_screenshot FOLDER detected|burning [PROGRAMMER]
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "ui/main_window.h"
#include "ui/platform/platform.h"
#include "ui/progress_texts.h"

namespace {

using namespace imagegen;

// The system's dialogs, but the image's name is given and every question answered Yes.
class ScriptedDialogs : public ui::Dialogs {
 public:
  ScriptedDialogs(ui::Dialogs& system, std::string image)
      : system_(system), image_(std::move(image)) {}
  std::optional<std::string> AskSavePath(const std::string&, const std::string&) override {
    return image_;
  }
  std::optional<std::string> AskOpenPath(const std::string& name,
                                         const std::string& filter) override {
    return system_.AskOpenPath(name, filter);
  }
  std::vector<std::string> AskOpenPaths(const std::string& filter) override {
    return system_.AskOpenPaths(filter);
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
  int AskChoice(const std::string& caption, const std::string& text,
                const std::vector<std::string>& answers, int preferred) override {
    return system_.AskChoice(caption, text, answers, preferred);
  }

 private:
  ui::Dialogs& system_;
  std::string image_;
};

// A 16 MiB chip found at once, written slowly enough to be seen.
class SlowProgrammer : public ui::ChipProgrammer {
 public:
  burn::BurnProblem FindFlashrom(const std::string&) override { return {}; }
  burn::Detection Detect(const std::string&, burn::BurnProgress& progress) override {
    burn::Detection detection;
    detection.chip = kChip;
    detection.candidates = {kChip};
    progress.ShowChip(kChip);
    return detection;
  }
  burn::BurnResult Burn(const burn::BurnRequest&, burn::BurnProgress& progress) override {
    burn::BurnResult result;
    result.chip = kChip;
    progress.ShowChip(kChip);
    for (int64_t done = 0; done < kChip.bytes && !progress.StopRequested(); done += 64 << 10) {
      progress.Show(burn::BurnStep::writing, done, kChip.bytes);
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    result.problem.failure = burn::BurnFailure::stopped;
    result.problem.message = "Stopped.";
    return result;
  }
  burn::ReadResult ReadChip(const burn::ReadRequest&, burn::BurnProgress&) override { return {}; }

 private:
  const burn::Chip kChip{"Winbond", "W25Q128.V", 16 << 20};
};

}  // namespace

int main(int argc, char** argv) {
  std::string whyNot;
  auto platform = ui::StartPlatform(argc, argv, {}, whyNot);
  if (argc < 3 || argc > 4 || !platform) {
    std::fprintf(stderr, "usage: burn_screenshot FOLDER detected|burning [PROGRAMMER] %s\n",
                 whyNot.c_str());
    return 2;
  }
  const std::string folder = argv[1], scene = argv[2];
  platform->SetTitle(ui::kApplicationTitle);
  const std::string image =
      (std::filesystem::path(folder) / ".." / "player.img").lexically_normal().string();
  ScriptedDialogs dialogs(platform->StandardDialogs(), image);
  ui::MainWindow form(*platform, dialogs);
  form.PlatformWindow().Show();
  form.Device().spiMemory->Click();
  form.Device().sizeChoice->Choose(15);  // "16 MBytes", the SPI player's chip
  form.Firmware().noBootCode->Click();
  form.Browser().folderList->SetDirectory(folder);
  form.Browser().addAllButton->Click();
  form.Writer().writeImageButton->Click();
  if (argc < 4) form.Burning().UseProgrammer(std::make_unique<SlowProgrammer>());
  form.burnItem->Click();
  ui::BurnDialog& dialog = *form.Burning().Burning();
  if (argc == 4) dialog.programmerEdit->SetText(argv[3]);
  dialog.detectButton->Click();
  // Burn once the detection has ended.
  std::function<void()> burnWhenReady;
  if (scene == "burning") {
    burnWhenReady = [&] {
      if (form.Burning().Running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return platform->PostToUiThread(burnWhenReady);
      }
      dialog.startButton->Click();
    };
    platform->PostToUiThread(burnWhenReady);
  }
  return platform->Run();
}
