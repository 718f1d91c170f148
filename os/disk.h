// The disk as the writer's outputs and the files read onto an image reach it: one object through
// which they are opened, read, written, closed, renamed and removed. The system's own disk is
// in use unless a test puts another in its place (ninja's DiskInterface, SQLite's VFS), so that
// a full or failing disk can be put under the program on either system, without child
// processes, file size limits or small mounts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <system_error>

#include "os/file.h"
#include "os/folder.h"

namespace imagegen::os {

// Each call does what the same call of File or Folder does, and gives the system's error or
// none. A disk made for a test overrides some calls and hands the rest on to these.
class Disk {
 public:
  virtual ~Disk() = default;

  virtual std::error_code Inspect(const char* path, PathFacts& facts) {
    return os::Inspect(path, facts);
  }
  virtual std::error_code OpenForReading(File& file, const std::string& path) {
    return file.OpenForReading(path);
  }
  virtual std::error_code Facts(const File& file, PathFacts& facts) { return file.Facts(facts); }
  virtual std::error_code ReadEnough(File& file, void* buffer, size_t enough, size_t count,
                                     size_t& got) {
    return file.ReadEnough(buffer, enough, count, got);
  }
  virtual std::error_code ReadAt(const File& file, int64_t offset, void* buffer, size_t count,
                                 size_t& got) {
    return file.ReadAt(offset, buffer, count, got);
  }
  virtual int64_t ReadThroughInSystem(File& file, int64_t count) {
    return file.ReadThroughInSystem(count);
  }

  virtual std::error_code CreateNewFile(const Folder& folder, const std::string& name, File& file) {
    return folder.CreateNewFile(name, file);
  }
  virtual std::error_code Write(File& file, const void* data, size_t count) {
    return file.Write(data, count);
  }
  virtual std::error_code Close(File& file) { return file.Close(); }
  virtual std::error_code Rename(const Folder& folder, const std::string& from,
                                 const std::string& to, bool replace) {
    return folder.Rename(from, to, replace);
  }
  virtual std::error_code Remove(const Folder& folder, const std::string& name) {
    return folder.Remove(name);
  }
};

// The disk in use: the system's own, unless a DiskInUse holds another in its place.
Disk& CurrentDisk();

// Puts disk in place of the one in use for as long as this object lives. Made before the work
// it serves starts, on the thread that starts it.
class DiskInUse {
 public:
  explicit DiskInUse(Disk& disk);
  ~DiskInUse();
  DiskInUse(const DiskInUse&) = delete;
  DiskInUse& operator=(const DiskInUse&) = delete;

 private:
  Disk* previous_;
};

// The failures a disk made for a test gives, each as the system's own error code, so that
// the messages shown are the ones the system's failure gives.
enum class DiskFailure {
  full,          // no room left on the disk
  fileTooLarge,  // the file may grow no further
  unreadable,    // the medium could not be read
  accessDenied,  // the system refused the operation
};
std::error_code SystemError(DiskFailure failure);

}  // namespace imagegen::os
