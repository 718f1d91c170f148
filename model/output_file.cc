/*
 * Writes an output front to back through a buffer the caller owns, under a temporary name in the
 * destination folder, and renames it once it is complete. The path checks come first, before a
 * file is made. A write then runs Create or CreateIn, the buffer calls, Close and MoveIntoPlace,
 * and bytes reach the disk only through Flush. temporaryExists_ is set from creation to rename;
 * while it is set, Discard, and so the destructor, removes the temporary file. Errors name the
 * final path, which the user knows.
 */
#include "model/output_file.h"

#include <algorithm>
#include <cstring>

#include "model/errors.h"
#include "model/image_list.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "os/file.h"
#include "os/paths.h"
#include "os/system_error.h"

namespace imagegen {

std::string TemporaryName(const std::string& name, int number) {
  return number == 0 ? TemporaryPath(name) : name + "." + std::to_string(number) + ".partial";
}

std::string FolderOf(const std::string& path) {
  const size_t separator = os::LastFolderSeparator(path);
  if (separator == std::string::npos) return ".";
  // The root, "/" or a drive's "C:\", keeps its separator, as a drive's own folder "C:" its colon.
  const bool root = separator == 0 || path[separator] == ':' || path[separator - 1] == ':';
  // "out/a.img" gives "out", "/a.img" gives "/" and "C:\a.img" gives "C:\". Separator 0 is tested
  // first, so that path[separator - 1] is never read before the start.
  return path.substr(0, root ? separator + 1 : separator);
}

std::string NameOf(const std::string& path) {
  const size_t separator = os::LastFolderSeparator(path);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

void CheckOutputPath(const std::string& path) {
  // The empty test must come first, since back() on an empty string is undefined.
  if (path.empty() || os::IsFolderSeparator(path.back()))
    throw UserError("The output name '" + path +
                    "' names a folder; give a file name for the image, such as player.img");
  const std::string name = NameOf(path);
  if (os::IsDeviceName(name))
    throw UserError(name.substr(0, name.find('.')) +
                    " is a device name on Windows; choose another name");
  const FileKind kind = KindOfFile(path);
  if (kind == FileKind::directory)
    throw UserError("The output name " + path +
                    " is a folder; give a file name for the image, such as player.img");
  if (kind == FileKind::other)
    throw UserError("The output name " + path +
                    " is taken by something other than a regular file (a pipe or a device); "
                    "remove it or choose another image name");
  if (os::PathFacts facts;
      kind == FileKind::regular && !os::Inspect(path.c_str(), facts) && facts.readOnly)
    throw UserError(path + " is read-only and is not replaced; make it writable, or choose " +
                    "another image name");
  const std::string folder = FolderOf(path);
  if (const std::error_code error = os::CheckWritableFolder(folder)) throw FileError(error, folder);
  // The longest name an output has is its temporary one; the limits are the system's, counted
  // in its units.
  const std::string longest = TemporaryPath(path);
  // For a bare name the search gives npos, and npos + 1 wraps to 0, so the whole name is kept.
  const std::string longestName = longest.substr(os::LastFolderSeparator(longest) + 1);
  const size_t nameLength = os::LengthAsSystemCounts(longestName);
  const size_t nameMax = os::LongestName(folder);
  const std::string unit = os::kLengthUnit;
  // A limit of 0 skips this check. The ending ".partial" adds 8 units: under a limit of 255, a
  // name of 247 passes and one of 248 is refused.
  if (nameMax > 0 && nameLength > nameMax)
    throw FileError("File name too long", path,
                    "while it is written it is named " + longestName + ", " +
                        std::to_string(nameLength) + " " + unit +
                        ", and this folder takes names of at most " + std::to_string(nameMax) +
                        "; choose a shorter image name",
                    os::SystemErrorFor(std::errc::filename_too_long));
  const size_t pathLength = os::LengthAsSystemCounts(longest);
  if (pathLength > os::LongestPath())
    throw FileError("File name too long", path,
                    "while it is written its whole path is " + std::to_string(pathLength) + " " +
                        unit + ", and the system takes paths of at most " +
                        std::to_string(os::LongestPath()) +
                        "; choose a shorter image name or a folder nearer the top",
                    os::SystemErrorFor(std::errc::filename_too_long));
}

void RemoveFileIfPresent(const std::string& path) {
  const std::error_code error = os::RemoveFile(path);
  // Removing first and forgiving a missing file leaves no gap between a test for the file and its
  // removal.
  if (error && error != std::errc::no_such_file_or_directory) throw FileError(error, path);
}

OutputFile::~OutputFile() { Discard(); }

// Closes before removing, as Windows by default refuses to delete an open file. Errors are dropped
// because the destructor runs this. folder_ is followed only while temporaryExists_ is set, which
// happens after folder_ is assigned; a second call removes nothing.
void OutputFile::Discard() {
  disk_.Close(file_);
  if (temporaryExists_) disk_.Remove(*folder_, temporary_);
  temporaryExists_ = false;
  used_ = 0;
}

void OutputFile::Create(const std::string& path, AtName atName) {
  Discard();
  // Discard has to run before this: folder_ may still point at ownFolder_, which is now opened on
  // another folder.
  if (const std::error_code error = ownFolder_.Open(FolderOf(path))) throw FileError(error, path);
  CreateTemporary(ownFolder_, NameOf(path), path, atName);
}

// Only the address of folder is kept, so it must outlive the rename or the discard. folderPath
// serves the messages alone.
void OutputFile::CreateIn(const os::Folder& folder, const std::string& folderPath,
                          const std::string& name, AtName atName) {
  Discard();
  CreateTemporary(folder, name, os::JoinPath(folderPath, name), atName);
}

void OutputFile::CreateTemporary(const os::Folder& folder, const std::string& name,
                                 const std::string& path, AtName atName) {
  folder_ = &folder;
  atName_ = atName;
  name_ = name;
  path_ = path;
  used_ = 0;
  flushed_ = 0;
  // path ends in name, so this leaves the folder with its separator: "out/a.img" gives "out/", and
  // a bare name gives an empty string.
  const std::string folderPart = path.substr(0, path.size() - name.size());
  for (int number = 0; number <= kTemporaryNames; ++number) {
    temporary_ = TemporaryName(name, number);
    const std::error_code error = disk_.CreateNewFile(folder, temporary_, file_);
    if (!error) {
      // Set before the log is told, so that the file is still removed if Made throws.
      temporaryExists_ = true;
      if (log_) log_->Made(temporary_);
      return;
    }
    // Only a taken name is worth another number; a different error would not go away with one.
    if (error != std::errc::file_exists) throw FileError(error, path);
    // A file or a link left at the name is not this write's to remove: another name is taken.
    // What no file can be written over is named, so that it can be cleared away.
    os::NameKind kind = os::NameKind::missing;
    folder.KindOf(temporary_, kind);
    if (kind == os::NameKind::directory || kind == os::NameKind::other)
      throw UserError("Cannot write " + path + ": its temporary name " + folderPart + temporary_ +
                      " is taken by " +
                      (kind == os::NameKind::directory ? "a folder" : "a pipe or a device") +
                      "; remove it, or choose another name");
  }
  throw UserError("Cannot write " + path + ": its temporary names " + TemporaryPath(path) +
                  " and " + path + ".1.partial to " + path + "." + std::to_string(kTemporaryNames) +
                  ".partial are all taken; remove them");
}

// When the rename fails, temporaryExists_ stays set, so the temporary file is still removed by
// Discard.
void OutputFile::MoveIntoPlace() {
  const bool replace = atName_ == AtName::replace;
  if (const std::error_code error = disk_.Rename(*folder_, temporary_, name_, replace)) {
    if (!replace && error == std::errc::file_exists)
      throw UserError(path_ + " appeared while it was being written, and was left as it is");
    throw FileError(error, path_);
  }
  temporaryExists_ = false;
}

void OutputFile::Flush() {
  // The copy takes the bytes before the disk does, so it may hold a last piece whose write then
  // failed. It is not called for an empty buffer.
  if (copy_ && used_ > 0) copy_->Take(buffer_, used_);
  if (const std::error_code error = disk_.Write(file_, buffer_, used_))
    throw FileError(error, path_);
  flushed_ += static_cast<int64_t>(used_);
  used_ = 0;
}

// With a capacity of 4096 and 4000 bytes used, a request for 96 stays in the buffer, while one for
// 97 flushes and starts at 0. The pointer holds until the next flush, and the bytes count only
// after Commit.
uint8_t* OutputFile::Reserve(size_t count) {
  if (capacity_ - used_ < count) Flush();
  return buffer_ + used_;
}

uint8_t* OutputFile::ReserveRest(size_t& room) {
  if (used_ == capacity_) Flush();
  room = capacity_ - used_;
  return buffer_ + used_;
}

// With a capacity of 10 and 8 bytes used, 15 bytes go in as 2, 10 and 3, with a flush before the
// second and third pieces. A buffer just filled waits for the next byte or for Close. The capacity
// must be above zero, or the loop would not advance.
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

void OutputFile::Close() {
  if (!file_.isOpen()) return;
  try {
    Flush();
  } catch (...) {
    // The file is closed even so, and an error from this close is dropped, so that the caller gets
    // the write error that came first.
    disk_.Close(file_);
    throw;
  }
  // Some systems report a delayed write error only at close, so this result decides whether the
  // file may be moved into place.
  if (const std::error_code error = disk_.Close(file_)) throw FileError(error, path_);
}

}  // namespace imagegen
