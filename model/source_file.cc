/*
 * Opens files through os::Disk, reads them, and measures how much room they need. System error
 * codes become FileError, and files whose kind or content is unfit for an image become UserError.
 * An absent file is no error: opening gives false and measuring gives -1. Size can be learned from
 * the facts alone, with a probe for files that claim to be empty, or by reading to the end;
 * CountSectors builds on the second way.
 */
#include "model/source_file.h"

#include <algorithm>
#include <cstdint>

#include "model/errors.h"

namespace imagegen {

// The facts are asked of the open handle, not of the path, so the file checked is the very one
// read later. Refusals close through disk_ and ignore its result, so a failing close cannot hide
// the real error. size() belongs to this path only after true.
bool InputFile::Open(std::string_view path) {
  if (path.empty()) {
    Close();
    return false;
  }
  if (!OpenKnownFile(path)) return false;
  os::PathFacts facts;
  if (const std::error_code error = disk_.Facts(file_, facts)) {
    disk_.Close(file_);
    throw FileError(error, path_);
  }
  if (facts.kind == os::PathKind::directory) {
    disk_.Close(file_);
    return false;
  }
  if (facts.kind != os::PathKind::regular) {
    disk_.Close(file_);
    throw UserError("Not a regular file: " + path_);
  }
  size_ = facts.size;
  return true;
}

bool InputFile::OpenKnownFile(std::string_view path) {
  // Closes before path_ changes, so a failing close names the earlier file.
  Close();
  path_.assign(path);  // reuses its room, so that opening file after file allocates nothing
  if (const std::error_code error = disk_.OpenForReading(file_, path_)) {
    // The second code means that a parent in the path is no folder, so no file can be there
    // either.
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
      return false;
    throw FileError(error, path_);
  }
  size_ = -1;  // not asked
  return true;
}

size_t InputFile::ReadEnough(void* buffer, size_t enough, size_t count) {
  size_t got = 0;
  if (const std::error_code error = disk_.ReadEnough(file_, buffer, enough, count, got))
    throw FileError(error, path_);
  return got;
}

// Passing count as both bounds makes a short result mean the end of the file; ReadThroughFile's
// loop relies on that.
size_t InputFile::Read(void* buffer, size_t count) {
  size_t got = 0;
  if (const std::error_code error = disk_.ReadEnough(file_, buffer, count, count, got))
    throw FileError(error, path_);
  return got;
}

size_t InputFile::ReadAt(int64_t offset, void* buffer, size_t count) const {
  size_t got = 0;
  if (const std::error_code error = disk_.ReadAt(file_, offset, buffer, count, got))
    throw FileError(error, path_);
  return got;
}

// Throws on failure, unlike the destructor, so callers that care about the close call it
// themselves.
void InputFile::Close() {
  if (const std::error_code error = disk_.Close(file_)) throw FileError(error, path_);
}

bool FileExists(const std::string& path) {
  os::PathFacts facts;
  return !os::CurrentDisk().Inspect(path.c_str(), facts) && facts.kind != os::PathKind::missing &&
         facts.kind != os::PathKind::directory;
}

bool IsDirectory(const std::string& path) {
  os::PathFacts facts;
  return !os::CurrentDisk().Inspect(path.c_str(), facts) && facts.kind == os::PathKind::directory;
}

FileKind KindOfFile(const std::string& path) {
  os::PathFacts facts;
  if (os::CurrentDisk().Inspect(path.c_str(), facts)) return FileKind::missing;
  switch (facts.kind) {
    case os::PathKind::regular:
      return FileKind::regular;
    case os::PathKind::directory:
      return FileKind::directory;
    case os::PathKind::other:
      return FileKind::other;
    case os::PathKind::missing:
      break;
  }
  return FileKind::missing;
}

namespace {

// Files from this size on are read through by the system alone where it can.
constexpr int64_t kReadInSystemMinBytes = 64 * 1024;

}  // namespace

int64_t ReadThroughFile(const std::string& path, int64_t limitBytes) {
  InputFile file;
  if (!file.Open(path)) return -1;
  const int64_t size = file.size();
  if (size > limitBytes) return size;
  // Reads one byte past the size at most: enough to learn that the content goes on.
  const int64_t wanted = size + 1;
  // This may stop early; the loop reads the rest. It is asked for size bytes only, so the byte
  // past the end is left to Read. For a sound 100000-byte file read whole here, the loop asks for
  // 1 more byte, gets 0 and stops with bytes equal to size.
  int64_t bytes = size >= kReadInSystemMinBytes ? file.ReadThroughInSystem(size) : 0;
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

int64_t MeasureFileBySize(const char* path) {
  os::PathFacts facts;
  const std::error_code error = os::CurrentDisk().Inspect(path, facts);
  return MeasureInspectedFile(path, error, facts);
}

// Takes the error first, since facts mean nothing after a failed Inspect.
int64_t MeasureInspectedFile(const char* path, std::error_code error, const os::PathFacts& facts) {
  if (error) throw FileError(error, path);
  switch (facts.kind) {
    case os::PathKind::missing:
    case os::PathKind::directory:
      return -1;
    case os::PathKind::other:
      throw UserError(std::string("Not a regular file: ") + path);
    case os::PathKind::regular:
      break;
  }
  // One byte is enough to disprove a size of 0. The 1 passed on only has to exceed the size, so
  // that the message says "more". A file gone by now still measures 0.
  if (facts.size == 0) {
    InputFile file;
    char probe;
    if (file.Open(path) && file.Read(&probe, 1) != 0) ThrowSizeMismatch(path, 0, 1);
  }
  return facts.size;
}

void ThrowSizeMismatch(const std::string& path, int64_t size, int64_t bytes) {
  // The system read the file as it is; it is the file that cannot go onto an image as it is.
  throw UserError("File size does not match its content: " + path + " (it says " +
                  std::to_string(size) + " bytes, but holds " +
                  (bytes > size ? "more" : std::to_string(bytes)) +
                  "; copy it to a regular file first and add the copy)");
}

int32_t CountSectors(const std::string& path, DeviceLayout& layout) {
  // Cleared first, so that a missing file or a throw leaves no size of an earlier file behind.
  // Below, negative free space counts as 0, and the product is taken in 64 bits so that it cannot
  // overflow 32.
  layout.currentFileSize = 0;
  const int64_t bytes =
      ReadThroughFile(path, std::max<int64_t>(0, int64_t{layout.freeSectors}) * kSectorBytes);
  if (bytes <= 0) return 0;
  layout.currentFileSize = bytes;
  return SectorCountForBytes(bytes);
}

// Leaves identity untouched when it returns false.
bool FindFileIdentity(const char* path, os::FileIdentity& identity) {
  os::PathFacts facts;
  if (os::CurrentDisk().Inspect(path, facts) || facts.kind == os::PathKind::missing) return false;
  identity = facts.identity;
  return true;
}

}  // namespace imagegen
