// The entries of a folder.
#pragma once

#include <string>
#include <system_error>
#include <vector>

namespace imagegen::os {

// Appends to names the names of the regular files in directory (links followed), in the
// system's order, without subdirectories and other kinds.
std::error_code ListRegularFiles(const std::string& directory, std::vector<std::string>& names);

// True for a character that separates folders in a path: '/' everywhere, and on Windows also
// '\\' and the ':' after a drive letter.
constexpr bool IsFolderSeparator(char c) {
#ifdef _WIN32
  return c == '/' || c == '\\' || c == ':';
#else
  return c == '/';
#endif
}

}  // namespace imagegen::os
