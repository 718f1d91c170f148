#include "model/source_file.h"

#include "model/errors.h"

namespace imagegen {

bool InputFile::Open(std::string_view path) {
  Close();
  path_.assign(path);  // reuses its room, so that opening file after file allocates nothing
  if (path_.empty()) return false;
  if (const std::error_code error = file_.OpenForReading(path_)) {
    if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory)
      return false;
    throw FileError(error, path_);
  }
  os::PathFacts facts;
  if (const std::error_code error = file_.Facts(facts)) {
    file_.Close();
    throw FileError(error, path_);
  }
  if (facts.kind == os::PathKind::directory) {
    file_.Close();
    return false;
  }
  if (facts.kind != os::PathKind::regular) {
    file_.Close();
    throw UserError("Not a regular file: " + path_);
  }
  size_ = facts.size;
  identity_ = facts.identity;
  return true;
}

size_t InputFile::Read(void* buffer, size_t count) {
  size_t got = 0;
  if (const std::error_code error = file_.Read(buffer, count, got)) throw FileError(error, path_);
  return got;
}

size_t InputFile::ReadAt(int64_t offset, void* buffer, size_t count) const {
  size_t got = 0;
  if (const std::error_code error = file_.ReadAt(offset, buffer, count, got))
    throw FileError(error, path_);
  return got;
}

void InputFile::Close() {
  if (const std::error_code error = file_.Close()) throw FileError(error, path_);
}

bool FileExists(const std::string& path) {
  os::PathFacts facts;
  return !os::Inspect(path.c_str(), facts) && facts.kind != os::PathKind::missing &&
         facts.kind != os::PathKind::directory;
}

bool IsDirectory(const std::string& path) {
  os::PathFacts facts;
  return !os::Inspect(path.c_str(), facts) && facts.kind == os::PathKind::directory;
}

namespace {

// Files from this size on are read through by the system alone where it can.
constexpr int64_t kReadInSystemMinBytes = 64 * 1024;

}  // namespace

int64_t ReadThroughFile(const std::string& path) {
  InputFile file;
  if (!file.Open(path)) return -1;
  // Read through to the end, so that a file that cannot be read fails now rather than while
  // its image is written. A failure in the system's read leaves the rest to Read(), which
  // reports it.
  int64_t bytes = file.size() >= kReadInSystemMinBytes ? file.ReadThroughInSystem() : 0;
  char piece[64 * 1024];
  for (;;) {
    const size_t got = file.Read(piece, sizeof piece);
    bytes += static_cast<int64_t>(got);
    if (got < sizeof piece) break;  // Read stops short only at the end of the file
  }
  file.Close();
  return bytes;
}

int32_t CountSectors(const std::string& path, DeviceLayout& layout) {
  layout.currentFileSize = 0;
  const int64_t bytes = ReadThroughFile(path);
  if (bytes <= 0) return 0;
  layout.currentFileSize = bytes;
  return SectorCountForBytes(bytes);
}

bool FindFileIdentity(const char* path, os::FileIdentity& identity) {
  os::PathFacts facts;
  if (os::Inspect(path, facts) || facts.kind == os::PathKind::missing) return false;
  identity = facts.identity;
  return true;
}

}  // namespace imagegen
