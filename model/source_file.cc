#include "model/source_file.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/errors.h"

namespace imagegen {

bool InputFile::Open(std::string_view path) {
  Close();
  path_.assign(path);  // reuses its room, so that opening file after file allocates nothing
  if (path_.empty()) return false;
  // Non-blocking, so that a pipe at this path cannot hang the program before it is refused.
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return false;
    ThrowFileError(path_, errno);
  }
  struct stat info;
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    ThrowFileError(path_, error);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    throw UserError("Not a regular file: " + path_);
  }
  fd_ = fd;
  size_ = info.st_size;
  device_ = info.st_dev;
  inode_ = info.st_ino;
  return true;
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

size_t InputFile::Read(void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t got = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(path_, errno);
    }
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

void InputFile::Close() {
  if (fd_ < 0) return;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowFileError(path_, errno);
}

bool FileExists(const std::string& path) {
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

namespace {

// Files from this size on are read through by the kernel alone, which reads every page of the
// file as a read() does but copies nothing out to the program.
constexpr int64_t kReadInKernelMinBytes = 64 * 1024;

// Reads the rest of the open file inside the kernel, into the null device. Returns the bytes
// read; stops early, leaving the rest to read(), when the system cannot do this for the file.
int64_t ReadThroughInKernel(int fd) {
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) return 0;
  int64_t bytes = 0;
  for (;;) {
    const ssize_t got = ::sendfile(sink, fd, nullptr, size_t{1} << 30);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes += got;
  }
  ::close(sink);
  return bytes;
}

}  // namespace

int64_t ReadThroughFile(const std::string& path) {
  InputFile file;
  if (!file.Open(path)) return -1;
  // Read through to the end, so that a file that cannot be read fails now rather than while
  // its image is written. A failure in the kernel's read leaves the rest to read(), which
  // reports it.
  int64_t bytes = file.size() >= kReadInKernelMinBytes ? ReadThroughInKernel(file.descriptor()) : 0;
  char piece[64 * 1024];
  for (;;) {
    const size_t got = file.Read(piece, sizeof piece);
    bytes += static_cast<int64_t>(got);
    if (got < sizeof piece) break;  // Read stops short only at the end of the file
  }
  file.Close();
  return bytes;
}

int32_t CountSectors(const std::string& path, DeviceLayout& layout) {
  layout.currentFileSize = 0;
  const int64_t bytes = ReadThroughFile(path);
  if (bytes <= 0) return 0;
  layout.currentFileSize = bytes;
  return SectorCountForBytes(bytes);
}

bool FileIdentity(const char* path, uint64_t& device, uint64_t& inode) {
  struct stat info;
  if (*path == '\0' || ::stat(path, &info) != 0) return false;
  device = info.st_dev;
  inode = info.st_ino;
  return true;
}

}  // namespace imagegen
