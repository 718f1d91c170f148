#include "ui/platform/qt/drive_folders.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <string_view>

namespace imagegen::ui {

// The mount table is split by hand rather than with string streams: those would bring the
// stream and locale machinery of the C++ library into the window's memory for three tooltips.
namespace {

bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }

// /proc/mounts writes a space inside a mount point as \040 (octal escapes).
std::string UnescapeMountPoint(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 3 < text.size() && IsOctalDigit(text[i + 1]) &&
        IsOctalDigit(text[i + 2]) && IsOctalDigit(text[i + 3])) {
      out += char((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 + (text[i + 3] - '0'));
      i += 3;
      continue;
    }
    out += text[i];
  }
  return out;
}

bool UnderRemovableRoot(const std::string& mountPoint) {
  return mountPoint.rfind("/media/", 0) == 0 || mountPoint.rfind("/run/media/", 0) == 0;
}

// The next field of a line separated by blanks; empty at the line's end.
std::string_view NextField(std::string_view& line) {
  const size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string_view::npos) {
    line = {};
    return {};
  }
  line.remove_prefix(begin);
  const size_t end = std::min(line.find_first_of(" \t"), line.size());
  const std::string_view field = line.substr(0, end);
  line.remove_prefix(end);
  return field;
}

std::string ReadMountTable() {
  QFile mounts("/proc/mounts");
  if (!mounts.open(QIODevice::ReadOnly)) return {};
  return mounts.readAll().toStdString();
}

}  // namespace

std::string FirstRemovableVolume(const std::string& mountTable) {
  std::string_view rest = mountTable;
  while (!rest.empty()) {
    const size_t lineEnd = std::min(rest.find('\n'), rest.size());
    std::string_view line = rest.substr(0, lineEnd);
    rest.remove_prefix(std::min(lineEnd + 1, rest.size()));
    const std::string_view device = NextField(line);
    const std::string_view mountPoint = NextField(line);
    if (device.empty() || mountPoint.empty()) continue;
    std::string unescaped = UnescapeMountPoint(mountPoint);
    if (UnderRemovableRoot(unescaped)) return unescaped;
  }
  return {};
}

namespace {

// "C:\" is the root, "D:\" the home folder, "E:\" the first removable volume, if any.
std::string DrivePath(char letter) {
  if (letter == 'C') return std::string(1, '/');
  if (letter == 'D') return QDir::homePath().toStdString();
  return QFile::decodeName(FirstRemovableVolume(ReadMountTable()).c_str()).toStdString();
}

}  // namespace

DriveFolder LinuxDriveFolder(char letter) {
  DriveFolder drive{DrivePath(letter), {}, {}};
  if (drive.path.empty()) {
    drive.toolTip = "The first removable volume under /media or /run/media (none is mounted)";
    drive.notReadyReason = "no removable volume is mounted under /media or /run/media";
  } else {
    drive.toolTip = "Opens " + drive.path;
  }
  return drive;
}

}  // namespace imagegen::ui
