#include "model/user_settings.h"

#include <algorithm>

#include "model/errors.h"
#include "model/image_list.h"
#include "model/source_file.h"
#include "os/folder.h"
#include "os/paths.h"
#include "os/user_folders.h"

namespace imagegen {

namespace {

std::string SettingsFolder() {
  const std::string base = os::UserConfigBase();
  return base.empty() ? "" : JoinPath(base, "imagegen");
}

}  // namespace

std::string RememberedLine(const std::string& name) {
  const std::string folder = SettingsFolder();
  InputFile file;
  if (folder.empty() || !file.Open(JoinPath(folder, name))) return "";
  std::string text(size_t(std::min<int64_t>(file.size(), 65536)), '\0');
  text.resize(file.Read(text.data(), text.size()));
  file.Close();
  const size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

void RememberLine(const std::string& name, const std::string& line,
                  const std::string& withoutSettingsFolder) {
  const std::string base = os::UserConfigBase();
  if (base.empty())
    throw FileError("No folder for settings", "imagegen",
                    "the system names no folder for a user's settings (HOME or APPDATA is not "
                    "set); " +
                        withoutSettingsFolder);
  const std::string settings = SettingsFolder();
  for (const std::string& path : {base, settings}) {
    if (const std::error_code error = os::CreateFolder(path)) throw FileError(error, path);
  }
  os::Folder opened;
  if (const std::error_code error = opened.Open(settings)) throw FileError(error, settings);
  // Written whole under another name, then put in place: an interrupted write leaves the
  // line remembered before.
  const std::string temporary = name + ".partial";
  opened.Remove(temporary);
  os::File file;
  const std::string text = line + "\n";
  std::error_code error = opened.CreateNewFile(temporary, file);
  if (!error) error = file.Write(text.data(), text.size());
  if (!error) error = file.Close();
  if (!error) error = opened.Rename(temporary, name, true);
  if (error) throw FileError(error, JoinPath(settings, name));
}

}  // namespace imagegen
