// The dialogs as Qt shows them.
#pragma once

#include <QWidget>

#include "ui/platform/dialogs.h"

namespace imagegen::ui {

class QtDialogs : public Dialogs {
 public:
  // The owner is the window the dialogs belong to; it may be set once the window exists.
  explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
  void SetOwner(QWidget* owner) { owner_ = owner; }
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
  QWidget* owner_;
};

// "Binary File|*.img" as Qt writes a name filter: "Binary File (*.img)".
QString QtNameFilter(const std::string& filter);

}  // namespace imagegen::ui
