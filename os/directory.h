// The entries of a folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace imagegen::os {

// Appends to names the names of the regular files in directory (links followed), in the
// system's order, without subdirectories and other kinds.
std::error_code ListRegularFiles(const std::string& directory, std::vector<std::string>& names);
// Appends to names the names of the folders in directory (links followed), in the system's
// order, without "." and ".."; on Windows also without the folders marked hidden or system.
std::error_code ListSubfolders(const std::string& directory, std::vector<std::string>& names);

// Makes the folder at path, whose parent must exist; an error when it cannot, or when
// something is at path already.
std::error_code MakeFolder(const std::string& path);

// True for a character that separates folders in a path: '/' everywhere, and on Windows also
// '\\' and the ':' after a drive letter.
constexpr bool IsFolderSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

// Where the last separator of path is, or npos when it has none.
inline size_t LastFolderSeparator(std::string_view path) {
  for (size_t i = path.size(); i > 0; --i)
    if (IsFolderSeparator(path[i - 1])) return i - 1;
  return std::string_view::npos;
}

// True for a path that starts at a root rather than at the current folder: "/..." everywhere,
// and on Windows also "\\..." and a drive's "C:...".
inline bool IsFullPath(std::string_view path) {
#ifdef _WIN32
  if (path.size() >= 2 && path[1] == ':') return true;
#endif
  return !path.empty() && IsFolderSeparator(path[0]);
}

// The separator this system writes between folders.
#ifdef _WIN32
constexpr char kFolderSeparator = '\\';
#else
constexpr char kFolderSeparator = '/';
#endif

// name in folder, as this system writes a path: with its separator between them, or none
// when folder ends in one (a root, a drive's "C:", or a folder typed with it). The folder
// stays as given, so that what the user typed is shown as typed.
inline std::string JoinPath(std::string_view folder, std::string_view name) {
  std::string path(folder);
  if (!path.empty() && !IsFolderSeparator(path.back())) path += kFolderSeparator;
  return path.append(name);
}

// path as a key under which two spellings of one file compare equal, as this system reads
// them: on Windows both separators are one and letters' case does not count. A doubled
// separator past the start (where it opens a network path) says nothing more, so that a name
// joined to a folder typed with its separator at the end ("C:\", "/") matches the same name
// joined to the folder without it.
inline std::string ComparablePath(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
#endif
  std::string key;
  for (size_t i = 0; i < path.size(); ++i)
    if (!(i > 1 && path[i] == kFolderSeparator && key.back() == kFolderSeparator)) key += path[i];
  return key;
}

// How many characters of a full path its root takes: the "/" on POSIX; on Windows the drive's
// "C:\" or a share's "\\server\share\" (the whole path when it ends inside the root).
inline size_t PathRootLength(const std::string& path) {
#ifdef _WIN32
  if (path.rfind("\\\\", 0) == 0) {
    size_t end = path.find('\\', 2);                               // after the server
    if (end != std::string::npos) end = path.find('\\', end + 1);  // after the share
    return end == std::string::npos ? path.size() : end + 1;
  }
  return path.size() < 3 ? path.size() : 3;
#else
  return path.empty() || path[0] != '/' ? 0 : 1;
#endif
}

}  // namespace imagegen::os
