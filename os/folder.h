// A folder opened once, in which files are made, renamed and removed by name alone: whatever
// is renamed or linked into the folder's path meanwhile, they stay in the folder that was
// opened, and no link found at a name is ever followed.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "os/file.h"

namespace imagegen::os {

// What a name in a folder is, the name itself and not what a link there leads to.
enum class NameKind { missing, regular, directory, link, other };

class Folder {
 public:
  Folder() = default;
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Opens the existing folder at path ("." for the current one).
  std::error_code Open(const std::string& path);
  bool isOpen() const { return handle_ != kClosed; }

  // Creates name as a new, empty file for writing. Anything already at name, a file, a folder,
  // a pipe or a link (even one that leads nowhere), gives std::errc::file_exists and is left as
  // it was.
  std::error_code CreateNewFile(const std::string& name, File& file) const;
  // Gives the file at from the name to; with replace, a file at to goes, else anything at to
  // gives std::errc::file_exists and both stay as they were. A link at to is replaced itself,
  // never what it leads to.
  std::error_code Rename(const std::string& from, const std::string& to, bool replace) const;
  std::error_code Remove(const std::string& name) const;
  std::error_code KindOf(const std::string& name, NameKind& kind) const;
  // Whether name is a plain file of this user: a regular file with no second name, not a link,
  // owned by the user the program runs as. Nothing at name is no error, and not such a file.
  std::error_code IsOwnPlainFile(const std::string& name, bool& own) const;

 private:
  static constexpr intptr_t kClosed = -1;
  intptr_t handle_ = kClosed;  // a descriptor on POSIX, a HANDLE on Windows
  std::string path_;           // Windows names files through the folder's path
};

}  // namespace imagegen::os
