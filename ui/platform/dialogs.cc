#include "ui/platform/dialogs.h"

namespace imagegen::ui {

bool TSaveDialog::Execute(Dialogs& dialogs) {
  std::optional<std::string> chosen = dialogs.AskSavePath(FileName, Filter);
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

bool TOpenDialog::Execute(Dialogs& dialogs) {
  std::optional<std::string> chosen = dialogs.AskOpenPath(FileName, Filter);
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

}  // namespace imagegen::ui
