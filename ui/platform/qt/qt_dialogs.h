// The dialogs as Qt shows them.
#pragma once

#include <QWidget>

#include "ui/platform/dialogs.h"

namespace imagegen::ui {

class QtDialogs : public Dialogs {
 public:
  // The owner is the window the dialogs belong to; it may be set once the window exists.
  explicit QtDialogs(QWidget* owner = nullptr) : owner_{owner} {}
  void SetOwner(QWidget* owner) { owner_.mainWindow = owner; }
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
    QWidget* mainWindow;
    operator QWidget*() const;
    QWidget* operator->() const { return *this; }
  };
  DialogOwner owner_;
};

// "Binary File|*.img" as Qt writes a name filter: "Binary File (*.img)".
QString QtNameFilter(const std::string& filter);

}  // namespace imagegen::ui
