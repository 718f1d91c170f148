/*
 * Reads one directory entry by entry, keeps the names of its regular files and sorts them without
 * regard to ASCII case.
 */
#include "model/directory_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "model/errors.h"
#include "model/image_list.h"

namespace imagegen {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsRegularFile(const std::string& directory, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  // A link's type says nothing of its target, and some file systems report no type; stat follows
  // the link, so one that leads nowhere is left out.
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat info;
  return ::stat(JoinPath(directory, entry.d_name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool NameLessIgnoringCase(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names equal but for case still need a fixed order: "A" (0x41) comes before "a" (0x61).
  return a < b;
}

std::vector<std::string> ListImageFiles(const std::string& directory) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) ThrowFileError(directory, errno);
  std::vector<std::string> names;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (entry->d_name[0] != '.' && IsRegularFile(directory, *entry))
      names.emplace_back(entry->d_name);
    // readdir returns null at the end and on failure alike; only an errno cleared before each call
    // tells them apart.
    errno = 0;
  }
  // Kept before closedir, which may change errno.
  const int error = errno;
  ::closedir(dir);
  if (error != 0) ThrowFileError(directory, error);
  std::sort(names.begin(), names.end(), NameLessIgnoringCase);
  return names;
}

}  // namespace imagegen
