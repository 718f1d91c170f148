// Burning: File > "Burn to SPI Flash..." and "Read SPI Flash to File...". The room owns their
// windows, the programmer and the work on it, which runs in the background one piece at a time
// (detect, burn, read), and keeps the programmer and flashrom's place for the user between runs.
// A burn or read that ends puts its result on the main window's status line, whether or not its
// window is still open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/burn_dialog.h"
#include "ui/chip_programmer.h"
#include "ui/event_runner.h"
#include "ui/platform/background_work.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"

namespace imagegen::ui {

struct ChipRun;

// The settings that keep the programmer and flashrom's place.
inline constexpr char kProgrammerSetting[] = "programmer";
inline constexpr char kFlashromSetting[] = "flashrom";

class BurnRoom {
 public:
  // showResult puts a text on the main window's status line.
  BurnRoom(Platform& platform, Dialogs& dialogs,
           std::function<void(const std::string&)> showResult);
  ~BurnRoom();
  BurnRoom(const BurnRoom&) = delete;
  BurnRoom& operator=(const BurnRoom&) = delete;

  // The menu's two commands: each window made on first use, then shown again as it was left.
  void BurnToSpiFlashClick();
  void ReadSpiFlashToFileClick();
  // The image the main window wrote last (the file system's path), which the burn window offers
  // the next time it opens.
  void ImageWritten(const std::string& path);

  // The windows, once opened; nullptr before.
  BurnDialog* Burning() { return burnDialog_.get(); }
  BurnDialog* Reading() { return readDialog_.get(); }
  bool Running() const { return work_ && work_->Running(); }
  // A programmer in the place of flashrom's, while no work runs: for tests.
  void UseProgrammer(std::unique_ptr<ChipProgrammer> programmer);

 private:
  BurnDialog& Open(ChipTask task);
  void DetectClick(BurnDialog& dialog);
  void StartClick(BurnDialog& dialog);
  void CancelClick(BurnDialog& dialog);
  void ChooseFileClick(BurnDialog& dialog);
  void ChooseFlashromClick(BurnDialog& dialog);
  // Runs run's work in the background with the window's progress, then Finished.
  void Start(BurnDialog& dialog, std::shared_ptr<ChipRun> run);
  void Finished(BurnDialog& dialog, std::shared_ptr<ChipRun> run);
  void DetectFinished(BurnDialog& dialog, const ChipRun& run);
  void AskAboutLargerChip(BurnDialog& dialog, const ChipRun& run);
  // Wraps a handler of dialog's so that its error ends it and shows the error box.
  std::function<void()> Handler(void (BurnRoom::*handler)(BurnDialog&), BurnDialog& dialog);

  Platform& platform_;
  Dialogs& dialogs_;
  std::function<void(const std::string&)> showResult_;
  EventRunner runner_;
  std::unique_ptr<ChipProgrammer> programmer_;  // the running job's alone while it runs
  std::string writtenImage_;                    // the image written last; empty for none
  bool writtenImageShown_ = true;               // the burn window has offered it
  OpenFileDialog imageDialog_;
  SaveFileDialog readDialogFile_;
  OpenFileDialog flashromDialog_;
  std::unique_ptr<BurnDialog> burnDialog_;
  std::unique_ptr<BurnDialog> readDialog_;
  // Destroyed first: that stops the work and waits for it, before what it uses goes.
  std::unique_ptr<BackgroundWork> work_;
};

}  // namespace imagegen::ui
