/*
 * Reads a file by offset through the current disk, and keeps a moving position over any such
 * source. A failed read gives 0 bytes, so only error() tells it from the end.
 */
#include "audio/file_source.h"

#include <cstdio>

#include "os/disk.h"
#include "os/system_error.h"

namespace imagegen::audio {

FileSource::~FileSource() { os::CurrentDisk().Close(file_); }

std::error_code FileSource::Open(const std::string& path) {
  // Through the disk in use, so that a test's disk sees every read of a song.
  os::Disk& disk = os::CurrentDisk();
  if (std::error_code error = disk.OpenForReading(file_, path)) return error;
  os::PathFacts facts;
  if (std::error_code error = disk.Facts(file_, facts)) return error;
  if (facts.kind != os::PathKind::regular) return os::SystemErrorFor(std::errc::invalid_argument);
  size_ = facts.size;
  return {};
}

size_t FileSource::ReadAt(int64_t offset, void* buffer, size_t count) {
  size_t got = 0;
  if (std::error_code error = os::CurrentDisk().ReadAt(file_, offset, buffer, count, got)) {
    // Later good reads do not clear it, so one check after the last read is enough.
    error_ = error;
    return 0;
  }
  return got;
}

size_t SourceCursor::Read(void* buffer, size_t count) {
  const size_t got = source_.ReadAt(position_, buffer, count);
  position_ += int64_t(got);
  return got;
}

int SourceCursor::Seek(int64_t offset, int whence) {
  const int64_t base = whence == SEEK_CUR ? position_ : whence == SEEK_END ? source_.size() : 0;
  // With a size of 100, SEEK_END and -10 give 90; a target past the end is accepted, and a
  // negative one leaves the position as it was.
  const int64_t target = base + offset;
  if (target < 0) return -1;
  position_ = target;
  return 0;
}

}  // namespace imagegen::audio
