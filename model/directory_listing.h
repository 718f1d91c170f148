// The files of one directory as the file list shows them and add all takes them.
#pragma once

#include <string>
#include <vector>

namespace imagegen {

// The names of the regular files in directory, without subdirectories and without hidden
// files (names beginning with a dot), sorted by name without regard to case. Throws FileError
// when the directory cannot be read.
std::vector<std::string> ListImageFiles(const std::string& directory);

// Orders names as the file list does: by name without regard to (ASCII) case, ties by bytes.
bool NameLessIgnoringCase(const std::string& a, const std::string& b);

}  // namespace imagegen
