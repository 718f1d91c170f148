/*
 * Checks output names, keeps two writes of one image apart with a lock file, and writes files
 * through a buffer under a temporary name. Create opens the temporary file; Write, Fill and
 * Reserve add to the buffer, which Flush empties to the descriptor when room runs out. Close must
 * come before MoveIntoPlace, because the rename itself flushes nothing. Failures of system calls
 * are thrown with the path concerned.
 */
#include "output/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "model/errors.h"
#include "model/source_file.h"

namespace imagegen {

namespace {

// "a.img" gives ".", "/a.img" gives "/", and "/x/a.img" gives "/x".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens path for writing, created anew, without blocking on whatever is there; refuses
// anything but a regular file.
int CreateRegularFile(const std::string& path, const std::string& shownPath) {
  // Without O_NONBLOCK, opening a pipe that has no reader would hang here.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) ThrowFileError(shownPath, errno);
  struct stat info;
  // Asks the open descriptor, not the path, so the answer is about the very file that will be
  // written.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw UserError("Not a regular file: " + path);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

void CheckOutputPath(const std::string& path) {
  if (path.empty() || path.back() == '/')
    throw UserError("The output name '" + path +
                    "' names a folder; give a file name for the image, such as player.img");
  const FileKind kind = KindOfFile(path);
  if (kind == FileKind::directory)
    throw UserError("The output name " + path +
                    " is a folder; give a file name for the image, such as player.img");
  if (kind == FileKind::other)
    throw UserError("The output name " + path +
                    " is taken by something other than a regular file (a pipe or a device); "
                    "remove it or choose another image name");
  const std::string folder = FolderOf(path);
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) ThrowFileError(folder, errno);
  if (!S_ISDIR(info.st_mode)) ThrowFileError(folder, ENOTDIR);
  // Creating or renaming an entry in a folder takes both write and search permission on it.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) ThrowFileError(folder, errno);
  const std::string longest = TemporaryPath(path);
  // For a path without a slash, npos + 1 wraps to 0 and the whole string counts as the name.
  const size_t nameBytes = longest.size() - (longest.find_last_of('/') + 1);
  const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  // pathconf gives -1 for no limit or an error, which leaves only the PATH_MAX test; PATH_MAX
  // counts the closing null byte, hence >=.
  if ((nameMax > 0 && nameBytes > size_t(nameMax)) || longest.size() >= PATH_MAX)
    throw FileError("File name too long", path,
                    "while it is written it is named " +
                        longest.substr(longest.size() - nameBytes) + ", " +
                        std::to_string(nameBytes) + " bytes, and this folder takes at most " +
                        std::to_string(nameMax) + "; choose a shorter image name",
                    std::make_error_code(std::errc::filename_too_long));
}

void RemoveFileIfPresent(const std::string& path) {
  // A file that is already absent counts as removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) ThrowFileError(path, errno);
}

ImageWriteLock::ImageWriteLock(const std::string& imagePath) : path_(imagePath + ".lock") {
  for (;;) {
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) ThrowFileError(path_, errno);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Saved first, as close may overwrite errno.
      const int error = errno;
      ::close(fd);
      if (error == EWOULDBLOCK)
        throw UserError("The image " + imagePath +
                        " is being written by another run of the program; wait until it has "
                        "finished, or choose another image name");
      ThrowFileError(path_, error);
    }
    // The lock file may have been removed by the write that held it, between the open and
    // the lock: then the lock is on a file no longer there, and the open is tried again.
    struct stat held, named;
    // Device and inode together identify a file: if the path now leads to another one, or to none,
    // this lock would keep nobody out.
    if (::fstat(fd, &held) == 0 && ::stat(path_.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      // The descriptor stays open for the object's lifetime, because closing it gives up the lock.
      fd_ = fd;
      return;
    }
    ::close(fd);
  }
}

ImageWriteLock::~ImageWriteLock() {
  ::unlink(path_.c_str());  // while it is held, so that no other write locks the old file
  ::close(fd_);
}

// Bytes still in the buffer are dropped, not flushed. A temporary file that never reached its
// final name is removed.
OutputFile::~OutputFile() {
  if (fd_ >= 0) ::close(fd_);
  if (temporaryExists_) ::unlink(TemporaryPath(path_).c_str());
}

void OutputFile::Create(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  // Reset before the new open, so that if it throws, the destructor does not close the old
  // descriptor a second time.
  fd_ = -1;
  path_ = path;
  used_ = 0;
  flushed_ = 0;
  kernelCopyFailed_ = false;
  fd_ = CreateRegularFile(TemporaryPath(path), path);
  temporaryExists_ = true;
}

void OutputFile::MoveIntoPlace() {
  if (::rename(TemporaryPath(path_).c_str(), path_.c_str()) != 0) ThrowFileError(path_, errno);
  // From here on the destructor has nothing to remove.
  temporaryExists_ = false;
}

void OutputFile::Flush() {
  size_t done = 0;
  while (done < used_) {
    const ssize_t wrote = ::write(fd_, buffer_ + done, used_ - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(path_, errno);
    }
    // write may take fewer bytes than asked, so the loop goes on from where it stopped.
    done += static_cast<size_t>(wrote);
  }
  // Both counters change together, so bytesWritten() is the same before and after a flush.
  flushed_ += static_cast<int64_t>(used_);
  used_ = 0;
}

// The count must not exceed the capacity. With a capacity of 1000 and 700 used, asking for 512
// flushes and returns the buffer's start. The bytes count only once committed.
uint8_t* OutputFile::Reserve(size_t count) {
  if (capacity_ - used_ < count) Flush();
  return buffer_ + used_;
}

void OutputFile::Write(const void* data, size_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
    // Flushes only when more bytes are waiting, so a buffer filled exactly stays unwritten until
    // the next call or Close. With a capacity of 1000 and 900 used, 250 bytes go in as 100, then
    // 150.
    if (used_ == capacity_) Flush();
    const size_t piece = std::min(count, capacity_ - used_);
    std::memcpy(buffer_ + used_, bytes, piece);
    used_ += piece;
    bytes += piece;
    count -= piece;
  }
}

void OutputFile::Fill(uint8_t value, size_t count) {
  while (count > 0) {
    if (used_ == capacity_) Flush();
    const size_t piece = std::min(count, capacity_ - used_);
    std::memset(buffer_ + used_, value, piece);
    used_ += piece;
    count -= piece;
  }
}

size_t OutputFile::AppendFromFile(int sourceFd, size_t count) {
  if (kernelCopyFailed_ || count == 0) return 0;
  // The kernel copy writes straight to the descriptor, so buffered bytes must go out first to keep
  // the file's order.
  Flush();
  size_t done = 0;
  while (done < count) {
    // Null offsets make the call use and advance both files' own positions, so a caller can carry
    // on reading after the last byte copied.
    const ssize_t copied = ::copy_file_range(sourceFd, nullptr, fd_, nullptr, count - done, 0);
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) {
      kernelCopyFailed_ = true;
      break;
    }
    if (copied == 0) break;  // the source ended early
    done += static_cast<size_t>(copied);
  }
  flushed_ += static_cast<int64_t>(done);
  return done;
}

void OutputFile::Close() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (...) {
    ::close(fd_);
    // Marks the file closed before the error travels on, so that the destructor does not close the
    // descriptor again.
    fd_ = -1;
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  // Some file systems report a failed write only at close, so its result is checked too.
  if (::close(fd) != 0) ThrowFileError(path_, errno);
}

}  // namespace imagegen
