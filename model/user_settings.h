// What the window keeps for its user between runs (the folders its dialogs were last in, the
// list files opened last), in the system's place for a program's settings:
// imagegen/window-settings, one "name=value" line each, a name given again for each value of a
// list.
#pragma once

#include <string>
#include <vector>

namespace imagegen {

// The file's path; empty when the system names no folder for settings.
std::string UserSettingsPath();

// The values kept under name, in the order given; none when nothing is kept.
std::vector<std::string> RememberedValues(const std::string& name);
// The first of them, or empty.
std::string RememberedValue(const std::string& name);

// Keeps values under name in place of those kept before; others' values stay. Remembering is a
// convenience: false, with nothing changed, when the file cannot be written. A value with a
// line break is not kept.
bool RememberValues(const std::string& name, const std::vector<std::string>& values);

}  // namespace imagegen
