/*
 * Turns a drive letter into a folder; for the removable drive it reads and parses the mount table
 * anew on each call, so a tooltip and a later lookup can differ when a volume comes or goes.
 */
#include "ui/platform/drive_folders.h"

#include <QDir>
#include <fstream>
#include <sstream>

namespace imagegen::ui {

namespace {

// /proc/mounts writes a space inside a mount point as \040 (octal escapes).
std::string UnescapeMountPoint(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // Needs three characters after the backslash: "\040" is octal for 32, a space, and the loop's
    // own increment then steps past the last digit.
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string octal = text.substr(i + 1, 3);
      if (octal.find_first_not_of("01234567") == std::string::npos) {
        out += char(std::stoi(octal, nullptr, 8));
        i += 3;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// The closing slash keeps out "/media" itself and siblings such as "/media2".
bool UnderRemovableRoot(const std::string& mountPoint) {
  return mountPoint.rfind("/media/", 0) == 0 || mountPoint.rfind("/run/media/", 0) == 0;
}

std::string ReadMountTable() {
  std::ifstream mounts("/proc/mounts");
  std::stringstream text;
  text << mounts.rdbuf();
  return text.str();
}

}  // namespace

QString FirstRemovableVolume(const std::string& mountTable) {
  std::istringstream lines(mountTable);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint;
    if (!(fields >> device >> mountPoint)) continue;
    // Decoded only after the split into fields, since a real space would cut the mount point
    // short.
    mountPoint = UnescapeMountPoint(mountPoint);
    if (UnderRemovableRoot(mountPoint)) return QString::fromStdString(mountPoint);
  }
  return {};
}

QString DriveFolder(char drive) {
  switch (drive) {
    case 'C':
      return "/";
    case 'D':
      return QDir::homePath();
    default:
      return FirstRemovableVolume(ReadMountTable());
  }
}

QString DriveToolTip(char drive) {
  const QString folder = DriveFolder(drive);
  if (drive == 'E' && folder.isEmpty())
    return "The first removable volume under /media or /run/media (none is mounted)";
  return "Opens " + folder;
}

}  // namespace imagegen::ui
