// The three drive buttons on a system without drive letters: "C:\" is the file-system root,
// "D:\" the user's home folder and "E:\" the first mounted removable volume.
#pragma once

#include <QString>
#include <string>

namespace imagegen::ui {

// The folder of drive 'C', 'D' or 'E'; empty when the drive is not ready (no removable volume).
QString DriveFolder(char drive);
// What the drive's tooltip says about its folder.
QString DriveToolTip(char drive);
// The first mount point under /media or /run/media in a mount table in the form of
// /proc/mounts; empty when there is none.
QString FirstRemovableVolume(const std::string& mountTable);

}  // namespace imagegen::ui
