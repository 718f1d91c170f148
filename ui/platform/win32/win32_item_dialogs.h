// The Common Item Dialog (IFileOpenDialog, IFileSaveDialog), as current Windows programs open
// files and folders: unlike the classic dialog it takes folders whose paths are longer than 260
// characters, offers a new folder, and adds the chosen type's extension to a name typed without
// one. Where the system has none, the classic dialogs of win32_dialogs.cc stand in.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace imagegen::ui {

struct ItemDialogRequest {
  enum class Kind { open, openMany, save, folder } kind = Kind::open;
  // The name offered, or the folder to open in when it ends in a separator; for a folder, the
  // folder to start at.
  std::string fileName;
  std::string filter;  // "description|pattern|...", the first one chosen
  std::string title;   // empty for the system's own
};

struct ItemDialogAnswer {
  bool shown = false;              // false: the system has no such dialog
  std::vector<std::string> paths;  // none when cancelled
};

ItemDialogAnswer RunItemDialog(HWND owner, const ItemDialogRequest& request);

// The extension of the first pattern of "description|*.ext|...", without its dot; empty when that
// pattern is not one plain extension. Windows adds it to a name typed without one.
std::wstring DefaultExtension(const std::string& filter);

}  // namespace imagegen::ui
