// The file dialogs and message boxes of Windows itself, modal over the main window.
#pragma once

#include <windows.h>

#include "ui/platform/dialogs.h"

namespace imagegen::ui {

class Win32Dialogs : public Dialogs {
 public:
  void SetOwner(HWND owner) { owner_.mainWindow = owner; }
  std::optional<std::string> AskSavePath(const std::string& fileName,
                                         const std::string& filter) override;
  std::optional<std::string> AskOpenPath(const std::string& fileName,
                                         const std::string& filter) override;
  std::vector<std::string> AskOpenPaths(const std::string& filter) override;
  std::optional<std::string> AskFolder(const std::string& title, const std::string& start) override;
  bool AskYesNo(const std::string& caption, const std::string& text) override;
  int AskChoice(const std::string& caption, const std::string& text,
                const std::vector<std::string>& answers, int preferred) override;
  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;

 private:
  // The window the dialogs are modal over: the program's active window (a dialog window over
  // the main window, when it asks), else the main window; so that closing a dialog brings back
  // the window it was asked from, and not the main window over it.
  struct DialogOwner {
    HWND mainWindow = nullptr;
    operator HWND() const;
  };
  DialogOwner owner_;
};

// "description|pattern" as the file dialogs take it: "description\0pattern\0\0".
std::wstring DialogFilter(const std::string& filter);

}  // namespace imagegen::ui
