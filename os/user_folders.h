// The folders the system gives a program: where a user's settings are kept, where the program
// itself lies, and where an installation keeps the data that comes with it.
#pragma once

#include <string>
#include <vector>

namespace imagegen::os {

// The value of an environment variable, or empty when it is not set.
std::string EnvironmentValue(const char* name);

// Where the user's settings of every program are kept: $XDG_CONFIG_HOME, else ~/.config, on
// POSIX; %APPDATA% on Windows. Empty when the system gives none.
std::string UserConfigBase();

// Where a user keeps documents, where file dialogs start the first time: $XDG_DOCUMENTS_DIR,
// else ~/Documents when it is a folder, else the home folder, on POSIX; the shell's Documents
// folder on Windows. Empty when the system gives none.
std::string UserDocumentsFolder();

// The folder that holds the running program's file; empty when the system does not say.
std::string ProgramFolder();

// Where an installation puts the player firmware that a user adds to it: the shared data
// folder on POSIX, the program's own folder (an unpacked zip) on Windows.
std::vector<std::string> InstalledFirmwareFolders();

}  // namespace imagegen::os
