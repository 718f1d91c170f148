#include "model/source_file.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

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

FileKind KindOfFile(const std::string& path) {
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return FileKind::missing;
  if (S_ISREG(info.st_mode)) return FileKind::regular;
  return S_ISDIR(info.st_mode) ? FileKind::directory : FileKind::other;
}

namespace {

// Files from this size on are read through by the kernel alone, which reads every page of the
// file as a read() does but copies nothing out to the program.
constexpr int64_t kReadInKernelMinBytes = 64 * 1024;

// Reads up to count bytes of the open file inside the kernel, into the null device. Returns
// the bytes read; stops early, leaving the rest to read(), when the system cannot do this for
// the file.
int64_t ReadThroughInKernel(int fd, int64_t count) {
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) return 0;
  int64_t bytes = 0;
  while (bytes < count) {
    const ssize_t got =
        ::sendfile(sink, fd, nullptr, size_t(std::min<int64_t>(count - bytes, int64_t{1} << 30)));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes += got;
  }
  ::close(sink);
  return bytes;
}

}  // namespace

int64_t ReadThroughFile(const std::string& path, int64_t limitBytes) {
  InputFile file;
  if (!file.Open(path)) return -1;
  const int64_t size = file.size();
  if (size > limitBytes) return size;
  // Reads one byte past the size at most: enough to learn that the content goes on.
  const int64_t wanted = size + 1;
  int64_t bytes = size >= kReadInKernelMinBytes ? ReadThroughInKernel(file.descriptor(), size) : 0;
  char piece[64 * 1024];
  while (bytes < wanted) {
    const size_t want = size_t(std::min<int64_t>(sizeof piece, wanted - bytes));
    const size_t got = file.Read(piece, want);
    bytes += static_cast<int64_t>(got);
    if (got < want) break;  // Read stops short only at the end of the file
  }
  file.Close();
  if (bytes != size) ThrowSizeMismatch(path, size, bytes);
  return bytes;
}

void ThrowSizeMismatch(const std::string& path, int64_t size, int64_t bytes) {
  // The system read the file as it is; it is the file that cannot go onto an image as it is.
  throw UserError("File size does not match its content: " + path + " (it says " +
                  std::to_string(size) + " bytes, but holds " +
                  (bytes > size ? "more" : std::to_string(bytes)) +
                  "; copy it to a regular file first and add the copy)");
}

int32_t CountSectors(const std::string& path, DeviceLayout& layout) {
  layout.currentFileSize = 0;
  const int64_t bytes =
      ReadThroughFile(path, std::max<int64_t>(0, int64_t{layout.freeSectors}) * kSectorBytes);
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
