// The three drive buttons on a system without drive letters: "C:\" is the file-system root,
// "D:\" the user's home folder and "E:\" the first mounted removable volume.
#pragma once

#include <string>

#include "ui/platform/platform.h"

namespace imagegen::ui {

DriveFolder LinuxDriveFolder(char letter);
// The first mount point under /media or /run/media in a mount table in the form of
// /proc/mounts; empty when there is none.
std::string FirstRemovableVolume(const std::string& mountTable);

}  // namespace imagegen::ui
