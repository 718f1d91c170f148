// What the program keeps for its user between runs, in the system's place for a program's
// settings (imagegen/): the window's dialog folders and last list files in one file,
// window-settings, one "name=value" line each, a name given again for each value of a list; and
// single lines in files of their own, imagegen/NAME (the firmware folder, which the command line
// reads too, and the conversion's output folder).
#pragma once

#include <string>
#include <vector>

namespace imagegen {

// The window's settings file; empty when the system names no folder for settings.
std::string UserSettingsPath();

// The values kept under name, in the order given; none when nothing is kept.
std::vector<std::string> RememberedValues(const std::string& name);
// The first of them, or empty.
std::string RememberedValue(const std::string& name);

// Keeps values under name in place of those kept before; others' values stay. Remembering is a
// convenience: false, with nothing changed, when the file cannot be written. A value with a
// line break is not kept.
bool RememberValues(const std::string& name, const std::vector<std::string>& values);

// The line remembered under name in a file of its own; empty when there is none.
std::string RememberedLine(const std::string& name);
// Remembers line under name. FileError when it cannot be written; withoutSettingsFolder says
// what to do instead when the system names no folder for settings.
void RememberLine(const std::string& name, const std::string& line,
                  const std::string& withoutSettingsFolder);

}  // namespace imagegen
