// Naming, replacing and removing files, and what a folder's names may be.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace imagegen::os {

// The error that stops a file being made in folder: none when it is a folder this program may
// create files in.
std::error_code CheckWritableFolder(const std::string& folder);
// The most bytes (POSIX) or characters (Windows) of one name in folder; 0 when unknown.
size_t LongestName(const std::string& folder);
// The longest whole path the system's calls take, counted as LengthAsSystemCounts does.
size_t LongestPath();
// A name's or a path's length as the system's limits count it: UTF-16 characters on Windows,
// bytes elsewhere; and the word for that unit, plural.
size_t LengthAsSystemCounts(std::string_view text);
extern const char* const kLengthUnit;
// True when the system takes name (a file's name, without its folder) for a device rather than
// a file: on Windows CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 in any case, with any
// extension; never elsewhere.
bool IsDeviceName(std::string_view name);
// path from the root: a relative one joined to the current folder. path itself when the
// system does not say where the current folder is.
std::string FullPath(const std::string& path);
// Makes the folder at path (its parent must be there); a folder already there is no error.
std::error_code CreateFolder(const std::string& path);

// Gives the file at from the name to, replacing a file there.
std::error_code MoveIntoPlace(const std::string& from, const std::string& to);
// Removes the file at path; nothing there is an error too (no_such_file_or_directory).
std::error_code RemoveFile(const std::string& path);

// A lock file held by one writer at a time; the file goes when the lock is released, and stays,
// with what its holder wrote in it, when the holder is killed.
class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  // Takes the lock at path without waiting: heldElsewhere is set, without an error, when
  // another holds it. A link, a folder or a pipe at path gives std::errc::file_exists and is
  // left as it is.
  std::error_code TryLock(const std::string& path, bool& heldElsewhere);
  // While the lock is held: the lock file's first limit bytes, as the holder before left them.
  std::error_code Read(std::string& text, size_t limit) const;
  // Empties the lock file.
  std::error_code Clear();
  // Adds text at the lock file's end in one write, so that a holder killed meanwhile leaves
  // what it added whole or not at all, barring the system's own end.
  std::error_code Append(std::string_view text);

 private:
  intptr_t handle_ = -1;
  std::string path_;
};

}  // namespace imagegen::os
