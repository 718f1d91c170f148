// Small text files that the program saves for the user, such as image lists.
#pragma once

#include <string>

namespace imagegen {

// Creates or replaces the file at path with text, written aside and moved into place only when
// complete. Throws FileError, or UserError for a path that cannot be written.
void SaveTextFile(const std::string& path, const std::string& text);

}  // namespace imagegen
