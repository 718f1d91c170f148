// The windows of File > "Burn to SPI Flash..." and "Read SPI Flash to File...": the programmer
// and, on Windows, where flashrom is; Detect and the chip it found, or the chip definitions to
// choose from when several match; the image to burn, or the new file to read the chip into; and
// the progress of the work with its Cancel button. It shows and reads its controls; the burn
// room (burn_room.h) does the work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "burn/burner.h"
#include "ui/platform/platform.h"

namespace imagegen::ui {

enum class ChipTask { burn, read };

// Whether the window asks where flashrom is: on Windows, where no package brings it.
#ifdef _WIN32
inline constexpr bool kAsksWhereFlashromIs = true;
#else
inline constexpr bool kAsksWhereFlashromIs = false;
#endif

class BurnDialog {
 public:
  BurnDialog(Platform& platform, ChipTask task);

  Window& PlatformWindow() { return *window_; }
  ChipTask Task() const { return task_; }

  // What the user gave: flashrom's name for the programmer and its parameters, flashrom's path
  // (empty: looked for), and the image or the file to read into (the file system's paths).
  std::string Programmer() const;
  std::string FlashromPath() const;
  std::string FilePath() const;
  void ShowProgrammer(const std::string& programmer);
  void ShowFlashromPath(const std::string& path);
  void ShowFile(const std::string& path);

  // The one chip definition found; when it is one of several offered, it is chosen among them.
  void ShowChip(const burn::Chip& chip);
  // Several definitions match: the user chooses one. A definition chosen before stays chosen
  // while it is among them.
  void ShowCandidates(const std::vector<burn::Chip>& candidates);
  // No chip known: none detected yet, or the last detection failed.
  void ShowNoChip(const std::string& why);
  // The definition flashrom is to take: empty when one chip was found, or none yet.
  std::string ChosenChip() const;
  // Several match and none is chosen yet.
  bool ChipToChoose() const;

  // While work runs its inputs stay as they are, and Cancel is the button to press.
  void ShowRunning(bool running);
  // The step under way and how far it is; a total of 0 shows the bar empty.
  void ShowProgress(const std::string& step, int64_t done, int64_t total);
  // How the work ended, with the bar hidden.
  void ShowOutcome(const std::string& text);

  // The controls, by role; the dialog's window owns them.
  Label* programmerLabel;
  Edit* programmerEdit;  // flashrom's -p: "ch341a_spi", "serprog:dev=/dev/ttyUSB0"
  Button* detectButton;
  Label* programmerHint;
  Label* flashromLabel = nullptr;  // on Windows only: where flashrom.exe is
  Edit* flashromEdit = nullptr;
  Button* chooseFlashromButton = nullptr;
  Label* chipLabel;
  Label* chipFound;  // the chip found, or why none is known
  Label* definitionLabel;
  ComboBox* chipChoice;  // the matching definitions; open to a choice when several match
  Label* fileLabel;
  Edit* fileEdit;  // the image to burn, or the file to read the chip into
  Button* chooseFileButton;
  Label* progressLabel;  // the step under way, then how the work ended
  ProgressBar* progressBar;
  Button* startButton;   // "Burn" or "Read"
  Button* cancelButton;  // stops the work
  Button*
      closeButton;  // hides the window; the work goes on, and its result reaches the status line

 private:
  void ChipChosen();

  Platform& platform_;
  ChipTask task_;
  std::unique_ptr<Window> window_;
  std::vector<burn::Chip> candidates_;  // what the choice list offers, in its order
};

}  // namespace imagegen::ui
