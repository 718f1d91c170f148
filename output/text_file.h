// Small text files that the program saves for the user, such as image lists.
#pragma once

#include <string>

namespace imagegen {

// Creates or replaces the file at path with text. Throws FileError.
void SaveTextFile(const std::string& path, const std::string& text);

}  // namespace imagegen
