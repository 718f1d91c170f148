#include "model/user_settings.h"

#include <algorithm>

#include "model/image_list.h"
#include "model/source_file.h"
#include "os/file.h"
#include "os/folder.h"
#include "os/paths.h"
#include "os/user_folders.h"

namespace imagegen {

namespace {

constexpr char kFileName[] = "window-settings";

struct Setting {
  std::string name;
  std::string value;
};

std::vector<Setting> ReadSettings() {
  std::vector<Setting> settings;
  const std::string path = UserSettingsPath();
  InputFile file;
  if (path.empty() || !file.Open(path)) return settings;
  std::string text(size_t(std::min<int64_t>(file.size(), 1 << 20)), '\0');
  text.resize(file.Read(text.data(), text.size()));
  file.Close();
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
  const std::string base = os::UserConfigBase();
  return base.empty() ? "" : JoinPath(JoinPath(base, "imagegen"), kFileName);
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

bool RememberValues(const std::string& name, const std::vector<std::string>& values) {
  const std::string base = os::UserConfigBase();
  if (base.empty()) return false;
  std::string text;
  for (const Setting& setting : ReadSettings())
    if (setting.name != name) text += setting.name + "=" + setting.value + "\n";
  for (const std::string& value : values)
    if (value.find_first_of("\r\n") == std::string::npos) text += name + "=" + value + "\n";
  const std::string folder = JoinPath(base, "imagegen");
  for (const std::string& path : {base, folder})
    if (os::CreateFolder(path)) return false;
  os::Folder opened;
  if (opened.Open(folder)) return false;
  // Written whole under another name, then put in place: an interrupted write leaves the
  // settings as they were.
  const std::string temporary = std::string(kFileName) + ".partial";
  opened.Remove(temporary);
  os::File file;
  std::error_code error = opened.CreateNewFile(temporary, file);
  if (!error) error = file.Write(text.data(), text.size());
  if (!error) error = file.Close();
  if (!error) error = opened.Rename(temporary, kFileName, true);
  return !error;
}

}  // namespace imagegen
