#include "output/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/errors.h"

namespace imagegen {

OutputFile::~OutputFile() {
  if (fd_ < 0) return;
  try {
    Flush();
  } catch (const FileError&) {
    // The failure that ended the write is already on its way to the user.
  }
  ::close(fd_);
}

void OutputFile::Create(const std::string& path) {
  path_ = path;
  used_ = 0;
  flushed_ = 0;
  kernelCopyFailed_ = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) ThrowFileError(path, errno);
  fd_ = fd;
}

void OutputFile::Flush() {
  size_t done = 0;
  while (done < used_) {
    const ssize_t wrote = ::write(fd_, buffer_ + done, used_ - done);
    if (wrote < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(path_, errno);
    }
    done += static_cast<size_t>(wrote);
  }
  flushed_ += static_cast<int64_t>(used_);
  used_ = 0;
}

uint8_t* OutputFile::Reserve(size_t count) {
  if (capacity_ - used_ < count) Flush();
  return buffer_ + used_;
}

void OutputFile::Write(const void* data, size_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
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
  Flush();
  size_t done = 0;
  while (done < count) {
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
    fd_ = -1;
    throw;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) ThrowFileError(path_, errno);
}

}  // namespace imagegen
