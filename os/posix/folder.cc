#include "os/folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace imagegen::os {

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

}  // namespace

Folder::~Folder() {
  if (isOpen()) ::close(int(handle_));
}

std::error_code Folder::Open(const std::string& path) {
  if (isOpen()) ::close(int(handle_));
  handle_ = kClosed;
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return LastError();
  handle_ = fd;
  path_ = path;
  return {};
}

std::error_code Folder::CreateNewFile(const std::string& name, File& file) const {
  file.Close();
  // Exclusive, so that nothing at the name is opened, a link included; non-blocking, so that
  // no pipe can hang the program, then blocking again for the writes.
  const int fd = ::openat(int(handle_), name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return LastError();
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.handle_ = fd;
  return {};
}

std::error_code Folder::Rename(const std::string& from, const std::string& to, bool replace) const {
  const int fd = int(handle_);
  if (replace)
    return ::renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? std::error_code() : LastError();
#ifdef RENAME_NOREPLACE
  if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return LastError();
#endif
  // Where the file system cannot rename without replacing: a second name, which the system
  // refuses when anything is at to, then the first goes.
  if (::linkat(fd, from.c_str(), fd, to.c_str(), 0) != 0) return LastError();
  return ::unlinkat(fd, from.c_str(), 0) == 0 ? std::error_code() : LastError();
}

std::error_code Folder::Remove(const std::string& name) const {
  return ::unlinkat(int(handle_), name.c_str(), 0) == 0 ? std::error_code() : LastError();
}

std::error_code Folder::KindOf(const std::string& name, NameKind& kind) const {
  struct stat info;
  kind = NameKind::missing;
  if (::fstatat(int(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? std::error_code() : LastError();
  kind = S_ISREG(info.st_mode)   ? NameKind::regular
         : S_ISDIR(info.st_mode) ? NameKind::directory
         : S_ISLNK(info.st_mode) ? NameKind::link
                                 : NameKind::other;
  return {};
}

std::error_code Folder::IsOwnPlainFile(const std::string& name, bool& own) const {
  struct stat info;
  own = false;
  if (::fstatat(int(handle_), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? std::error_code() : LastError();
  own = S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::geteuid();
  return {};
}

}  // namespace imagegen::os
