#include "os/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/sendfile.h>
#endif

#include <algorithm>
#include <cerrno>

namespace imagegen::os {

namespace {

std::error_code LastError() { return std::error_code(errno, std::generic_category()); }

void FillFacts(const struct stat& info, PathFacts& facts) {
  facts.kind = S_ISREG(info.st_mode)   ? PathKind::regular
               : S_ISDIR(info.st_mode) ? PathKind::directory
                                       : PathKind::other;
  facts.size = facts.kind == PathKind::regular ? int64_t(info.st_size) : 0;
  facts.identity = {uint64_t(info.st_dev), uint64_t(info.st_ino)};
  facts.readOnly = facts.kind == PathKind::regular && (info.st_mode & 0222) == 0;
  facts.modified = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

}  // namespace

std::error_code Inspect(const char* path, PathFacts& facts) {
  facts = PathFacts{};
  struct stat info;
  if (*path == '\0') return {};
  if (::stat(path, &info) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {};
    return LastError();
  }
  FillFacts(info, facts);
  return {};
}

File::~File() {
  if (isOpen()) ::close(int(handle_));
}

std::error_code File::OpenForReading(const std::string& path) {
  if (isOpen()) Close();
  // Non-blocking, so that a pipe at this path cannot hang the program before it is refused.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return LastError();
  handle_ = fd;
  return {};
}

void File::Preallocate(int64_t bytes) {
#ifdef __linux__
  // The size stays as written; a failure gives back any room set aside before it, so that a
  // shortage is found by the writes, in the order they come.
  if (bytes > 0 && ::fallocate(int(handle_), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes)) != 0)
    (void)::ftruncate(int(handle_), 0);
#else
  (void)bytes;
#endif
}

std::error_code File::Facts(PathFacts& facts) const {
  struct stat info;
  if (::fstat(int(handle_), &info) != 0) return LastError();
  FillFacts(info, facts);
  return {};
}

namespace {

// Reads until enough bytes are in or the file ends; readPiece(done) reads at most the rest,
// after done bytes, as read() or pread() does.
template <typename ReadPiece>
std::error_code ReadFully(size_t enough, size_t& got, ReadPiece readPiece) {
  got = 0;
  while (got < enough) {
    const ssize_t piece = readPiece(got);
    if (piece < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (piece == 0) break;
    got += size_t(piece);
  }
  return {};
}

}  // namespace

std::error_code File::Read(void* buffer, size_t count, size_t& got) {
  return ReadEnough(buffer, count, count, got);
}

std::error_code File::ReadEnough(void* buffer, size_t enough, size_t count, size_t& got) {
  char* bytes = static_cast<char*>(buffer);
  return ReadFully(enough, got,
                   [&](size_t done) { return ::read(int(handle_), bytes + done, count - done); });
}

std::error_code File::ReadAt(int64_t offset, void* buffer, size_t count, size_t& got) const {
  char* bytes = static_cast<char*>(buffer);
  return ReadFully(count, got, [&](size_t done) {
    return ::pread(int(handle_), bytes + done, count - done, off_t(offset + int64_t(done)));
  });
}

std::error_code File::Write(const void* data, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t wrote =
        ::write(int(handle_), static_cast<const char*>(data) + done, count - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    done += size_t(wrote);
  }
  return {};
}

int64_t File::ReadThroughInSystem(int64_t count) {
#ifdef __linux__
  // Into the null device: the kernel reads every page as read() does, but copies nothing out.
  const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (sink < 0) return 0;
  int64_t bytes = 0;
  while (bytes < count) {
    const size_t piece = size_t(std::min<int64_t>(count - bytes, int64_t{1} << 30));
    const ssize_t got = ::sendfile(sink, int(handle_), nullptr, piece);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes += got;
  }
  ::close(sink);
  return bytes;
#else
  (void)count;
  return 0;
#endif
}

std::error_code File::Close() {
  if (!isOpen()) return {};
  const int fd = int(handle_);
  handle_ = kClosed;
  if (::close(fd) != 0) return LastError();
  return {};
}

}  // namespace imagegen::os
