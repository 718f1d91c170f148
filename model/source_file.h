// Reading the files that go onto the image, and measuring them in sectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/device_layout.h"
#include "os/disk.h"
#include "os/file.h"

namespace imagegen {

// Sectors needed for a file of the given byte size: a partial last sector counts as one.
inline int64_t SectorsForBytes(int64_t bytes) { return (bytes + kSectorBytes - 1) / kSectorBytes; }

// The same as a list entry holds it: a file too large for any device stops at the 32-bit limit,
// which no device has room for.
inline int32_t SectorCountForBytes(int64_t bytes) {
  const int64_t sectors = SectorsForBytes(bytes);
  return sectors > INT32_MAX ? INT32_MAX : static_cast<int32_t>(sectors);
}

// A file open for reading, from its start or at any offset: the files that go onto the image,
// the boot code, and an image read back. Every failure of the system throws FileError naming
// the path; the handle is closed on every path out. It is opened and read on the disk in use
// when it is constructed.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { disk_.Close(file_); }  // the failure that ended the reading is reported already
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens path for reading. Returns false when no file exists there; a directory counts as
  // missing. A path that names something other than a regular file (a pipe, a device) throws
  // UserError, since reading it could block or never end.
  bool Open(std::string_view path);

  // The size found by Open; -1 after OpenKnownFile, which does not ask.
  int64_t size() const { return size_; }
  // Opens a file that was found to be a regular file a moment ago, without asking the system
  // again what it is: false when it is gone. Reading finds any other change.
  bool OpenKnownFile(std::string_view path);

  // Reads up to count bytes; fewer only at the end of the file.
  size_t Read(void* buffer, size_t count);
  // Reads at least enough bytes and at most count; fewer than enough only at the end of the file.
  size_t ReadEnough(void* buffer, size_t enough, size_t count);
  // The same at offset, for a file read by offset only.
  size_t ReadAt(int64_t offset, void* buffer, size_t count) const;
  // Reads up to count bytes without copying them out where the system can; returns the bytes
  // so read, and Read() goes on from there.
  int64_t ReadThroughInSystem(int64_t count) { return disk_.ReadThroughInSystem(file_, count); }
  void Close();

 private:
  os::Disk& disk_ = os::CurrentDisk();
  os::File file_;
  int64_t size_ = 0;
  std::string path_;
};

// True when a regular file (or anything but a directory) exists at path.
bool FileExists(const std::string& path);

// True when path names a directory.
bool IsDirectory(const std::string& path);

// What is at a path, found without opening it, so that looking never blocks.
enum class FileKind { missing, regular, directory, other };
FileKind KindOfFile(const std::string& path);

// Measures the file at path: -1 when no file exists there (a directory counts as missing).
// A file whose size is above limitBytes is not read, and its size is returned at once, so
// that a file too large for the device is refused without reading it. Any other file is read
// through to its end, so that a file that cannot be read fails now rather than while its
// image is written; one that holds more or fewer bytes than its size says (a file of the
// system's status pages) throws UserError, since its size cannot be trusted when it is copied.
int64_t ReadThroughFile(const std::string& path, int64_t limitBytes = INT64_MAX);

// Measures the file at path by its size, without opening it: -1 when no file exists there (a
// directory counts as missing); UserError for a pipe or a device. A file that says it is empty
// is read all the same, since the system's status pages say so and hold bytes (UserError).
int64_t MeasureFileBySize(const char* path);
// The same, from what Inspect gave for path: error is Inspect's own.
int64_t MeasureInspectedFile(const char* path, std::error_code error, const os::PathFacts& facts);

// The refusal (UserError) of a file that holds bytes (more than its size when bytes > size) other
// than its size says.
[[noreturn]] void ThrowSizeMismatch(const std::string& path, int64_t size, int64_t bytes);

// Measures the file at path as above: its sector count, with its byte size left in
// layout.currentFileSize. A file larger than the free space is measured by its size alone. A
// path that names no file gives 0 and size 0.
int32_t CountSectors(const std::string& path, DeviceLayout& layout);

// The on-disk identity of an existing path, for same-file checks; false when nothing is there.
bool FindFileIdentity(const char* path, os::FileIdentity& identity);

}  // namespace imagegen
