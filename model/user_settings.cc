// The firmware folder chosen in the window, kept for the user in the system's place for a
// program's settings: imagegen/firmware-folder, one line holding the folder's path.
#include "model/errors.h"
#include "model/image_list.h"
#include "model/player_firmware.h"
#include "os/folder.h"
#include "os/paths.h"
#include "os/user_folders.h"

namespace imagegen {

void RememberFirmwareFolder(const std::string& folder) {
  const std::string base = os::UserConfigBase();
  if (base.empty())
    throw FileError("No folder for settings", "imagegen",
                    "the system names no folder for a user's settings (HOME or APPDATA is not "
                    "set); give the firmware folder with --firmware instead");
  const std::string settings = JoinPath(base, "imagegen");
  for (const std::string& path : {base, settings}) {
    if (const std::error_code error = os::CreateFolder(path)) throw FileError(error, path);
  }
  os::Folder opened;
  if (const std::error_code error = opened.Open(settings)) throw FileError(error, settings);
  // Written whole under another name, then put in place: an interrupted write leaves the
  // folder remembered before.
  const std::string name = "firmware-folder", temporary = "firmware-folder.partial";
  opened.Remove(temporary);
  os::File file;
  const std::string text = folder + "\n";
  std::error_code error = opened.CreateNewFile(temporary, file);
  if (!error) error = file.Write(text.data(), text.size());
  if (!error) error = file.Close();
  if (!error) error = opened.Rename(temporary, name, true);
  if (error) throw FileError(error, JoinPath(settings, name));
}

}  // namespace imagegen
