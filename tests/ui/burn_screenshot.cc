// Shows the window of File > "Burn to SPI Flash..." for a picture of it: an SPI image of 16 MBytes
// of the files of FOLDER written to FOLDER/../player.img, then the burn window with its chip
// detected ("detected"), its burn under way ("burning") or ended ("burned"). A programmer that
// answers slowly stands in for flashrom and the hardware, unless PROGRAMMER is given: then
// flashrom drives that one (as "dummy:emulate=W25Q128FV,image=/tmp/chip.bin").
//
//   burn_screenshot FOLDER detected|burning|burned [PROGRAMMER]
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

// A 16 MiB chip found at once, written slowly enough to be seen; or at once, to its end.
class SlowProgrammer : public ui::ChipProgrammer {
 public:
  explicit SlowProgrammer(bool ends) : ends_(ends) {}
  burn::BurnProblem FindFlashrom(const std::string&) override { return {}; }
  burn::Detection Detect(const std::string&, ProgressSink&) override {
    burn::Detection detection;
    detection.chip = kChip;
    detection.candidates = {kChip};
    return detection;
  }
  burn::BurnResult Burn(const burn::BurnRequest& request, ProgressSink& progress) override {
    burn::BurnResult result;
    result.chip = kChip;
    request.chipFound(kChip);
    for (int64_t done = 0; done < kChip.bytes && !progress.StopAsked(); done += 64 << 10) {
      progress.Progress(ProgressPhase::writingChip, done, kChip.bytes);
      if (!ends_) std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    if (ends_) {
      result.bytes = kChip.bytes;
      result.seconds = 41.3;
      result.sha256 = "5f70bf18a086007016e948b04aed3b82103a36bea41755b6cddfaf10ace3c6ef";
      return result;
    }
    result.problem.failure = burn::BurnFailure::stopped;
    result.problem.message = "Stopped.";
    return result;
  }
  burn::ReadResult ReadChip(const burn::ReadRequest&, ProgressSink&) override { return {}; }

 private:
  const burn::Chip kChip{"Winbond", "W25Q128.V", 16 << 20};
  bool ends_;
};

}  // namespace

int main(int argc, char** argv) {
  std::string whyNot;
  auto platform = ui::StartPlatform(argc, argv, {}, whyNot);
  if (argc < 3 || argc > 4 || !platform) {
    std::fprintf(stderr, "usage: burn_screenshot FOLDER detected|burning|burned [PROGRAMMER] %s\n",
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
  if (argc < 4) form.Burning().UseProgrammer(std::make_unique<SlowProgrammer>(scene == "burned"));
  form.burnItem->Click();
  ui::BurnDialog& dialog = *form.Burning().Burning();
  if (argc == 4) dialog.programmerEdit->SetText(argv[3]);
  dialog.detectButton->Click();
  // Burn once the detection has ended.
  std::function<void()> burnWhenReady;
  if (scene != "detected") {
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
