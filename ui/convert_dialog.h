// The window of File > "Add and Convert Audio...": the sound files in the order they go on the
// image, the conversion's settings, the folder for the songs, and the progress of the work with
// its Cancel button. It shows and reads its controls; the main window does the work.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/song_converter.h"
#include "ui/platform/platform.h"

namespace imagegen::ui {

// What the user chose.
struct ConvertChoices {
  std::vector<std::string> inputs;  // the file system's paths, in order
  audio::ConvertSettings settings;
  double quality = 3;  // when not fitting
  bool fitToDevice = false;
  std::string folder;  // the file system's path; empty when none is given
};

class ConvertDialog {
 public:
  explicit ConvertDialog(Platform& platform);

  Window& PlatformWindow() { return *window_; }
  ConvertChoices Choices() const;
  // The inputs, the file system's paths; the list shows them.
  const std::vector<std::string>& Inputs() const { return inputs_; }
  void AddInputs(const std::vector<std::string>& paths);
  // Takes the selected inputs off the list; the line after them is selected, so that Delete
  // goes on.
  void RemoveSelectedInputs();
  void ClearInputs();
  void ShowFolder(const std::string& path);
  // While the work runs its settings stay as they are, and Cancel is the button to press. The
  // quality is a setting only when the fit does not choose it.
  void ShowRunning(bool running);
  void ShowQualityChoice();
  void ShowProgress(const std::string& text, double fraction);

  // The controls, by role; the dialog's window owns them.
  Label* songListLabel;
  ListBox* songList;  // the inputs, in the order they go on the image
  Button* addFilesButton;
  Button* addFolderButton;
  Button* removeSongsButton;  // the selected inputs
  Button* clearSongsButton;
  Label* rateLabel;
  ComboBox* rateChoice;  // "As the input", then the rates
  Label* channelsLabel;
  ComboBox* channelsChoice;  // "As the input", "1 (mono)", "2 (stereo)"
  RadioButton* qualityGiven;
  ComboBox* qualityChoice;  // -1 to 10 in steps of 0.5
  RadioButton* fitToDevice;
  Label* folderLabel;
  Edit* folderEdit;  // where the songs go
  Button* chooseFolderButton;
  Label* progressLabel;
  Picture* progressBar;
  Button* convertButton;
  Button* cancelButton;  // stops the work
  Button* closeButton;

 private:
  Platform& platform_;
  std::unique_ptr<Window> window_;
  std::vector<std::string> inputs_;
  bool running_ = false;
};

}  // namespace imagegen::ui
