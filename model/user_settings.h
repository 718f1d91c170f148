// Lines the window remembers for the user between runs, each in a file of its own in the
// system's place for a program's settings: imagegen/NAME, one line.
#pragma once

#include <string>

namespace imagegen {

// The line remembered under name; empty when there is none.
std::string RememberedLine(const std::string& name);
// Remembers line under name. FileError when it cannot be written; withoutSettingsFolder says
// what to do instead when the system names no folder for settings.
void RememberLine(const std::string& name, const std::string& line,
                  const std::string& withoutSettingsFolder);

}  // namespace imagegen
