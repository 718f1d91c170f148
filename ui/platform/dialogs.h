// The modal windows the program opens: file dialogs and message boxes. They go through this
// interface so that tests can answer them without a modal window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace imagegen::ui {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // filter is "description|pattern". Returns the full path chosen, or nothing when cancelled.
  // A fileName that ends in a folder separator names only the folder the dialog opens in.
  virtual std::optional<std::string> AskSavePath(const std::string& fileName,
                                                 const std::string& filter) = 0;
  virtual std::optional<std::string> AskOpenPath(const std::string& fileName,
                                                 const std::string& filter) = 0;
  // Files chosen together in the open dialog (several with Ctrl or Shift), in the order the
  // dialog gives them; none when cancelled.
  virtual std::vector<std::string> AskOpenPaths(const std::string& filter) = 0;
  // A folder chosen in the system's folder dialog, which opens at start; nothing when cancelled.
  virtual std::optional<std::string> AskFolder(const std::string& title,
                                               const std::string& start) = 0;
  // A message box with one OK button; lines end with a carriage return.
  virtual void ShowMessage(const std::string& caption, const std::string& text) = 0;
  // The same with an error icon.
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
  // A question with the buttons Yes and No, No chosen at first: true for Yes.
  virtual bool AskYesNo(const std::string& caption, const std::string& text) = 0;
  // A question with a button for each answer, in order, the answer at preferred chosen at first
  // and given too when the box is closed or Escape pressed: the index of the answer.
  virtual int AskChoice(const std::string& caption, const std::string& text,
                        const std::vector<std::string>& answers, int preferred) = 0;
};

// A file dialog that remembers the name chosen last, offered again the next time. Ask opens it
// and returns false when the user cancels; fileName is then as it was.
struct SaveFileDialog {
  std::string fileName;
  std::string filter;  // "description|pattern"
  bool Ask(Dialogs& dialogs);
};

struct OpenFileDialog {
  std::string fileName;
  std::string filter;
  bool Ask(Dialogs& dialogs);
};

}  // namespace imagegen::ui
