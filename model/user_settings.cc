/*
 * Stores small texts in the imagegen folder under the user's configuration base. Named values
 * share one file that is read whole and rewritten whole on each change, while a remembered line
 * has a file to itself. Both kinds go through ReadSettingsFile and WriteSettingsFile. Without a
 * configuration base, reading gives empty results, RememberValues gives false and RememberLine
 * throws.
 */
#include "model/user_settings.h"

#include <algorithm>

#include "model/errors.h"
#include "model/image_list.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/paths.h"
#include "os/user_folders.h"

namespace imagegen {

namespace {

constexpr char kWindowSettings[] = "window-settings";

std::string SettingsFolder() {
  const std::string base = os::UserConfigBase();
  return base.empty() ? "" : os::JoinPath(base, "imagegen");
}

// The first bytes of the settings file name, up to limit; empty when there is none.
std::string ReadSettingsFile(const std::string& name, size_t limit) {
  const std::string folder = SettingsFolder();
  InputFile file;
  if (folder.empty() || !file.Open(os::JoinPath(folder, name))) return "";
  // Sized to the smaller of file and limit, then cut to what Read really gave: 70000 bytes under a
  // limit of 65536 give 65536 characters.
  std::string text(size_t(std::min<int64_t>(file.size(), int64_t(limit))), '\0');
  text.resize(file.Read(text.data(), text.size()));
  file.Close();
  return text;
}

// Writes the settings file name whole under another name, then puts it in place: an
// interrupted write leaves what was kept before. The path is where the error was.
std::error_code WriteSettingsFile(const std::string& name, const std::string& text,
                                  std::string& path) {
  const std::string base = os::UserConfigBase();
  const std::string folder = SettingsFolder();
  // The base comes first because the folder lies inside it; path follows each step so that the
  // caller can name the one that failed.
  for (const std::string& made : {base, folder}) {
    path = made;
    if (const std::error_code error = os::CreateFolder(made)) return error;
  }
  os::Folder opened;
  if (const std::error_code error = opened.Open(folder)) return error;
  path = os::JoinPath(folder, name);
  const std::string temporary = name + ".partial";
  // Clears what an interrupted write left under this name. The result is ignored, since usually
  // nothing is there.
  opened.Remove(temporary);
  os::File file;
  std::error_code error = opened.CreateNewFile(temporary, file);
  // Each step runs only if those before it succeeded, so the rename never puts a half-written or
  // unclosed file in place.
  if (!error) error = file.Write(text.data(), text.size());
  if (!error) error = file.Close();
  if (!error) error = opened.Rename(temporary, name, true);
  return error;
}

struct Setting {
  std::string name;
  std::string value;
};

// Splits each line at its first "=", so "a=b=c" gives name "a" and value "b=c". Lines without "="
// are dropped, and the next RememberValues does not write them back. A last line without a line
// feed still counts.
std::vector<Setting> ReadSettings() {
  std::vector<Setting> settings;
  const std::string text = ReadSettingsFile(kWindowSettings, 1 << 20);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string::npos)
      settings.push_back({line.substr(0, equals), line.substr(equals + 1)});
    start = end + 1;
  }
  return settings;
}

}  // namespace

std::string UserSettingsPath() {
  const std::string folder = SettingsFolder();
  return folder.empty() ? "" : os::JoinPath(folder, kWindowSettings);
}

std::vector<std::string> RememberedValues(const std::string& name) {
  std::vector<std::string> values;
  for (const Setting& setting : ReadSettings())
    if (setting.name == name) values.push_back(setting.value);
  return values;
}

std::string RememberedValue(const std::string& name) {
  const std::vector<std::string> values = RememberedValues(name);
  return values.empty() ? "" : values.front();
}

// Copies the other names' lines in their order and appends the new ones at the end: with a=1, b=2,
// a=3 kept, giving a the value 4 leaves b=2, a=4. An empty list removes the name. A name must hold
// no "=", or it would be read back shorter.
bool RememberValues(const std::string& name, const std::vector<std::string>& values) {
  if (SettingsFolder().empty()) return false;
  std::string text;
  for (const Setting& setting : ReadSettings())
    if (setting.name != name) text += setting.name + "=" + setting.value + "\n";
  for (const std::string& value : values)
    if (value.find_first_of("\r\n") == std::string::npos) text += name + "=" + value + "\n";
  std::string where;
  return !WriteSettingsFile(kWindowSettings, text, where);
}

// Cuts at either line-end character, so a file saved with CR LF gives the same line.
std::string RememberedLine(const std::string& name) {
  const std::string text = ReadSettingsFile(name, 65536);
  const size_t end = text.find_first_of("\r\n");
  return end == std::string::npos ? text : text.substr(0, end);
}

void RememberLine(const std::string& name, const std::string& line,
                  const std::string& withoutSettingsFolder) {
  // Checked before writing, so that the error carries the caller's advice rather than a failure on
  // an empty path.
  if (SettingsFolder().empty())
    throw FileError("No folder for settings", "imagegen",
                    "the system names no folder for a user's settings (HOME or APPDATA is not "
                    "set); " +
                        withoutSettingsFolder);
  std::string where;
  if (const std::error_code error = WriteSettingsFile(name, line + "\n", where))
    throw FileError(error, where);
}

}  // namespace imagegen
