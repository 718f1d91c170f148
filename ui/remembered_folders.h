// The folders the window's dialogs open in: each dialog's own, kept for the user between runs
// (model/user_settings.h), the user's documents folder the first time. The folder list's
// folder is not theirs: a saved list or image then never lands among the songs by chance.
#pragma once

#include <string>

#include "ui/platform/dialogs.h"

namespace imagegen::ui {

// The settings that keep each dialog's folder.
inline constexpr char kImageFolderSetting[] = "image-folder";
inline constexpr char kListFolderSetting[] = "list-folder";
inline constexpr char kBootFileFolderSetting[] = "boot-file-folder";

// The folder of a path as the dialogs give it; empty for a bare name.
std::string FolderOfPath(const std::string& path);

// The folder a dialog kept under setting opens in: the one kept, else the user's documents.
std::string StartFolder(const std::string& setting);

// Asks with the dialog in its folder and keeps the folder of the file chosen. A dialog that has
// been answered in this run opens where its last answer was.
bool AskInRememberedFolder(SaveFileDialog& dialog, Dialogs& dialogs, const std::string& setting);
bool AskInRememberedFolder(OpenFileDialog& dialog, Dialogs& dialogs, const std::string& setting);

}  // namespace imagegen::ui
