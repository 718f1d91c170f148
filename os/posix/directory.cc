#include "os/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace imagegen::os {

namespace {

bool IsRegularFile(const std::string& directory, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
  struct stat info;
  const std::string path = directory + "/" + entry.d_name;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::error_code ListRegularFiles(const std::string& directory, std::vector<std::string>& names) {
  DIR* dir = ::opendir(directory.c_str());
  if (!dir) return std::error_code(errno, std::generic_category());
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    if (IsRegularFile(directory, *entry)) names.emplace_back(entry->d_name);
    errno = 0;
  }
  const int error = errno;
  ::closedir(dir);
  return std::error_code(error, std::generic_category());
}

}  // namespace imagegen::os
