// Files on disk as the program reads and writes them: one handle type for both systems, paths in
// UTF-8, sizes and offsets in 64 bits, bytes never translated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

namespace imagegen::os {

// What a path names, as far as the program cares.
enum class PathKind { missing, regular, directory, other };

// Which file on disk a path leads to: two paths name one file when their identities are equal.
// The device and inode on POSIX; the volume serial number and file index on Windows.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct PathFacts {
  PathKind kind = PathKind::missing;
  int64_t size = 0;  // bytes, for a regular file
  FileIdentity identity;
  // A regular file that no one may write (POSIX) or marked read-only (Windows).
  bool readOnly = false;
  // When its bytes last changed, in the system's own ticks: only compared with another.
  int64_t modified = 0;
};

// The facts of what path names, following links. Nothing there gives kind missing and no error;
// any other failure gives the system's error.
std::error_code Inspect(const char* path, PathFacts& facts);

// An open file. Every call gives the system's error, or none; the caller names the path. Files
// for writing are made new in a Folder (os/folder.h).
class File {
 public:
  File() = default;
  ~File();  // closes without reporting: the failure that ends a write is reported already
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Opens an existing file for reading; a directory opens too, so that Facts() can tell it
  // apart. Never waits on a pipe or a device.
  std::error_code OpenForReading(const std::string& path);
  bool isOpen() const { return handle_ != kClosed; }
  // On a file just created: sets room aside on the disk for bytes, which spares the writes
  // finding it piece by piece. Only a hint: where the system cannot, nothing stays set aside, and
  // the writes find any shortage of room as they would have.
  void Preallocate(int64_t bytes);
  std::error_code Facts(PathFacts& facts) const;

  // Reads up to count bytes at the current position; got is short only at the end of the file.
  std::error_code Read(void* buffer, size_t count, size_t& got);
  // Reads at least enough bytes and at most count, fewer than enough only at the end of the file.
  // Asking for more than is needed lets one call both take a file's last bytes and find its end,
  // where Read would ask the system a second time.
  std::error_code ReadEnough(void* buffer, size_t enough, size_t count, size_t& got);
  // The same at offset; where the current position is afterwards differs between systems, so a
  // file is read either by position or by offset.
  std::error_code ReadAt(int64_t offset, void* buffer, size_t count, size_t& got) const;
  // Writes all count bytes at the current position.
  std::error_code Write(const void* data, size_t count);
  // Reads up to count bytes inside the system, copying nothing out to the program. Returns the
  // bytes read; fewer, even none, where the system cannot, and the caller reads the rest.
  int64_t ReadThroughInSystem(int64_t count);
  std::error_code Close();

 private:
  friend class Folder;  // makes files inside the folder it holds open
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;  // a descriptor on POSIX, a HANDLE on Windows
};

}  // namespace imagegen::os
