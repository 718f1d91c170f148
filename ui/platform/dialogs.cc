/*
 * Each Ask offers the current fileName to the dialog and overwrites it only with a chosen path, so
 * cancelling keeps it.
 */
#include "ui/platform/dialogs.h"

namespace imagegen::ui {

bool SaveFileDialog::Ask(Dialogs& dialogs) {
  std::optional<std::string> chosen = dialogs.AskSavePath(fileName, filter);
  if (!chosen) return false;
  fileName = *chosen;
  return true;
}

bool OpenFileDialog::Ask(Dialogs& dialogs) {
  std::optional<std::string> chosen = dialogs.AskOpenPath(fileName, filter);
  if (!chosen) return false;
  fileName = *chosen;
  return true;
}

}  // namespace imagegen::ui
