/*
 * Gives a dialog whose file name has no folder a starting one, asks, and stores the folder of the
 * answer under the same setting.
 */
#include "ui/remembered_folders.h"

#include "model/output_file.h"
#include "model/user_settings.h"
#include "os/directory.h"
#include "os/user_folders.h"

namespace imagegen::ui {

namespace {

template <class FileDialog>
bool AskInFolder(FileDialog& dialog, Dialogs& dialogs, const std::string& setting) {
  // A name that already has a folder is left alone, so the setting is read only while the name is
  // bare.
  if (FolderOfPath(dialog.fileName).empty()) {
    const std::string folder = StartFolder(setting);
    // A name ending in the separator tells the dialog its folder alone (Dialogs).
    if (!folder.empty()) dialog.fileName = os::JoinPath(folder, dialog.fileName);
  }
  if (!dialog.Ask(dialogs)) return false;
  // Reached only after an answer, so a cancelled dialog leaves the setting as it was; an answer
  // without a folder does not overwrite it either.
  const std::string chosen = FolderOfPath(dialog.fileName);
  if (!chosen.empty()) RememberValues(setting, {chosen});
  return true;
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
  return os::LastFolderSeparator(path) == std::string::npos ? "" : FolderOf(path);
}

std::string StartFolder(const std::string& setting) {
  const std::string kept = RememberedValue(setting);
  return kept.empty() ? os::UserDocumentsFolder() : kept;
}

bool AskInRememberedFolder(SaveFileDialog& dialog, Dialogs& dialogs, const std::string& setting) {
  return AskInFolder(dialog, dialogs, setting);
}
bool AskInRememberedFolder(OpenFileDialog& dialog, Dialogs& dialogs, const std::string& setting) {
  return AskInFolder(dialog, dialogs, setting);
}

}  // namespace imagegen::ui
