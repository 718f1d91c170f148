#include "os/paths.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace imagegen::os {

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

}  // namespace

std::error_code CheckWritableFolder(const std::string& folder) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return LastError();
  if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return LastError();
  return {};
}

size_t LongestName(const std::string& folder) {
  const long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return longest > 0 ? size_t(longest) : 0;
}

size_t LongestPath() { return PATH_MAX - 1; }

size_t LengthAsSystemCounts(std::string_view text) { return text.size(); }
const char* const kLengthUnit = "bytes";

bool IsDeviceName(std::string_view) { return false; }

std::string FullPath(const std::string& path) {
  if (path.starts_with('/')) return path;
  char current[PATH_MAX];
  if (!::getcwd(current, sizeof current)) return path;
  const std::string folder = current;
  if (path.empty() || path == ".") return folder;
  return folder + (folder.ends_with('/') ? "" : "/") + path;
}

std::error_code CreateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return {};
  const std::error_code error = LastError();
  struct stat info;
  if (errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return {};
  return error;
}

std::error_code MoveIntoPlace(const std::string& from, const std::string& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 ? std::error_code() : LastError();
}

std::error_code FileLock::TryLock(const std::string& path, bool& heldElsewhere) {
  heldElsewhere = false;
  for (;;) {
    // A link at the name is never followed, so that no file is made or locked elsewhere; a
    // lock file left by a writer that was killed is taken over as it is.
    const int fd =
        ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0)
      return errno == ELOOP || errno == EISDIR ? std::make_error_code(std::errc::file_exists)
                                               : LastError();
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
      ::close(fd);
      return std::make_error_code(std::errc::file_exists);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const std::error_code error = LastError();
      ::close(fd);
      heldElsewhere = error == std::errc::operation_would_block;
      return heldElsewhere ? std::error_code() : error;
    }
    // The lock file may have been removed by the writer that held it, between the open and
    // the lock: then the lock is on a file no longer there, and the open is tried again.
    struct stat held, named;
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      handle_ = fd;
      path_ = path;
      return {};
    }
    ::close(fd);
  }
}

std::error_code FileLock::Read(std::string& text, size_t limit) const {
  text.resize(limit);
  size_t got = 0;
  while (got < limit) {
    const ssize_t n = ::pread(int(handle_), text.data() + got, limit - got, off_t(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LastError();
    if (n == 0) break;
    got += size_t(n);
  }
  text.resize(got);
  return {};
}

std::error_code FileLock::Clear() {
  return ::ftruncate(int(handle_), 0) == 0 ? std::error_code() : LastError();
}

std::error_code FileLock::Append(std::string_view text) {
  struct stat info;
  if (::fstat(int(handle_), &info) != 0) return LastError();
  const ssize_t n = ::pwrite(int(handle_), text.data(), text.size(), info.st_size);
  if (n < 0) return LastError();
  return size_t(n) == text.size() ? std::error_code()
                                  : std::make_error_code(std::errc::no_space_on_device);
}

FileLock::~FileLock() {
  if (handle_ < 0) return;
  ::unlink(path_.c_str());  // while it is held, so that no other writer locks the old file
  ::close(int(handle_));
}

}  // namespace imagegen::os
