// The output files of a write: written front to back through a caller-owned buffer, so that
// the write path allocates nothing and the system sees few large writes, under a temporary
// name until they are complete.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "os/disk.h"
#include "os/file.h"
#include "os/folder.h"

namespace imagegen {

// The name under which an output file is written until it is complete; it says what the file
// is, should an interrupted write leave it behind. When something is at that name already, a
// numbered one is taken instead (NAME.1.partial, NAME.2.partial, ...).
inline std::string TemporaryPath(const std::string& path) { return path + ".partial"; }

// The folder part of path, "." for a bare name; a root keeps its separator.
std::string FolderOf(const std::string& path);
// The last part of path, after its folder.
std::string NameOf(const std::string& path);

// Refuses, before any file is made, an output path that a write could not complete: a name
// that is a folder or ends in a separator, an existing file that is not a regular file (a pipe
// would block the write), a folder that is missing or not writable, and a name (with the
// ending of its temporary name) longer than the folder takes. Throws UserError or FileError.
void CheckOutputPath(const std::string& path);

// Removes the file at path when there is one. Throws FileError when it is there but cannot be
// removed.
void RemoveFileIfPresent(const std::string& path);

// Hears of each temporary file an OutputFile makes, by its name in the file's folder, as soon
// as it is made and before a byte is written to it.
class TemporaryFileLog {
 public:
  virtual ~TemporaryFileLog() = default;
  virtual void Made(const std::string& temporaryName) = 0;
};

// The name an output file named name is written under: its plain temporary name for number 0,
// else a numbered one (NAME.1.partial, ...); numbers run to kTemporaryNames.
std::string TemporaryName(const std::string& name, int number);
constexpr int kTemporaryNames = 100;

// Takes the bytes an OutputFile writes, just before it writes them, so that a second file can
// be made from the same bytes without reading the first back.
class WrittenBytesCopy {
 public:
  virtual ~WrittenBytesCopy() = default;
  virtual void Take(const uint8_t* data, size_t count) = 0;
};

// A file written front to back under its temporary name, moved to its own name only when it
// is complete, so that a failure or an interruption never leaves a partial file under the
// name of a finished one. It is made, written, renamed and removed on the disk in use when it
// is constructed.
class OutputFile {
 public:
  OutputFile(uint8_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  // Closes and removes the temporary file when it was not moved into place: a write that
  // stopped on a failure leaves the earlier file of the name as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // What becomes of a file already at the output's name when the complete file takes it.
  enum class AtName { replace, keep };

  // Creates the temporary file for path anew, as a new file that nothing was at: a file or a
  // link at the temporary name is left alone and a numbered name taken; a folder, a pipe or a
  // device there is named as what is in the way (UserError). Failures name path. Throws
  // FileError.
  void Create(const std::string& path, AtName atName = AtName::replace);
  // The same for the file name in folder, which was opened from folderPath: the file is made in
  // that folder whatever its path leads to meanwhile.
  void CreateIn(const os::Folder& folder, const std::string& folderPath, const std::string& name,
                AtName atName);
  // After Close(): gives the complete file its own name. With AtName::replace an earlier file
  // of that name goes (a link there is replaced, not followed); with AtName::keep anything
  // there stays, and UserError says that it appeared while this file was written. Throws
  // FileError.
  void MoveIntoPlace();
  // The same, deciding only now what becomes of a file at the name.
  void MoveIntoPlace(AtName atName) {
    atName_ = atName;
    MoveIntoPlace();
  }
  // Closes the file and removes it under its temporary name, giving up what was written.
  void Discard();
  // The temporary file made by the next Create() is told to log.
  void LogTemporaryIn(TemporaryFileLog* log) { log_ = log; }
  // Every byte written from now on goes to copy first.
  void CopyTo(WrittenBytesCopy* copy) { copy_ = copy; }
  // Right after Create(): the file will hold bytes; the system may set the room aside at once.
  void Preallocate(int64_t bytes) { file_.Preallocate(bytes); }
  void Write(const void* data, size_t count);
  void Fill(uint8_t value, size_t count);
  // A run of count bytes (at most the capacity) to be filled in place, then committed.
  uint8_t* Reserve(size_t count);
  // The rest of the buffer, room bytes, to be filled in place, then committed; a full buffer is
  // written first, so room is at least one byte. Filling the buffer to its end writes the file
  // in pieces of the buffer's size at offsets that are multiples of it.
  uint8_t* ReserveRest(size_t& room);
  void Commit(size_t count) { used_ += count; }
  size_t capacity() const { return capacity_; }
  // Flushes what is buffered and closes the file. Throws FileError.
  void Close();
  int64_t bytesWritten() const { return flushed_ + static_cast<int64_t>(used_); }

 private:
  void CreateTemporary(const os::Folder& folder, const std::string& name, const std::string& path,
                       AtName atName);
  void Flush();

  os::Disk& disk_ = os::CurrentDisk();
  uint8_t* buffer_;
  size_t capacity_;
  size_t used_ = 0;
  int64_t flushed_ = 0;
  os::File file_;
  WrittenBytesCopy* copy_ = nullptr;
  TemporaryFileLog* log_ = nullptr;
  bool temporaryExists_ = false;  // created, and not yet moved into place
  os::Folder ownFolder_;          // the folder of a path given to Create()
  const os::Folder* folder_ = nullptr;
  AtName atName_ = AtName::replace;
  std::string path_;       // as the user names the file
  std::string name_;       // its name in the folder
  std::string temporary_;  // the name it is written under
};

}  // namespace imagegen
