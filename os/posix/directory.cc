/*
 * Lists a folder's entries of one kind, and makes folders. Both listings share one loop, which
 * appends to names without clearing or sorting it.
 */
#include "os/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace imagegen::os {

namespace {

// Whether the entry is of the kind asked for (a regular file or a folder), links followed.
bool IsOfKind(const std::string& directory, const dirent& entry, unsigned char kind) {
  if (entry.d_type == kind) return true;
  // The entry's own type spares a stat; only an unknown type or a link needs one.
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat info;
  const std::string path = directory + "/" + entry.d_name;
  // A link that leads nowhere is left out, without an error.
  if (::stat(path.c_str(), &info) != 0) return false;
  return kind == DT_DIR ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode);
}

bool IsDotOrDotDot(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

std::error_code ListOfKind(const std::string& directory, unsigned char kind,
                           std::vector<std::string>& names) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return std::error_code(errno, std::generic_category());
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsDotOrDotDot(entry->d_name) && IsOfKind(directory, *entry, kind))
      names.emplace_back(entry->d_name);
    // readdir returns null both at the end and on failure; only errno tells them apart, and the
    // stat in IsOfKind may have set it.
    errno = 0;
  }
  // Saved before closedir, which may change errno. Names found before a failure stay in the list.
  const int error = errno;
  ::closedir(dir);
  return std::error_code(error, std::generic_category());
}

}  // namespace

std::error_code ListRegularFiles(const std::string& directory, std::vector<std::string>& names) {
  return ListOfKind(directory, DT_REG, names);
}

std::error_code ListSubfolders(const std::string& directory, std::vector<std::string>& names) {
  return ListOfKind(directory, DT_DIR, names);
}

std::error_code MakeFolder(const std::string& path) {
  // A folder already there is an error here (EEXIST).
  if (::mkdir(path.c_str(), 0777) != 0) return std::error_code(errno, std::generic_category());
  return {};
}

}  // namespace imagegen::os
