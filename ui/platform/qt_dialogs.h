// The dialogs as Qt shows them.
#pragma once

#include <QWidget>

#include "ui/platform/dialogs.h"

namespace imagegen::ui {

class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QWidget* owner) : owner_(owner) {}
  std::optional<std::string> AskSavePath(const std::string& fileName,
                                         const std::string& filter) override;
  std::optional<std::string> AskOpenPath(const std::string& fileName,
                                         const std::string& filter) override;
  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;

 private:
  QWidget* owner_;
};

// "Binary File|*.img" as Qt writes a name filter: "Binary File (*.img)".
QString QtNameFilter(const std::string& filter);

}  // namespace imagegen::ui
