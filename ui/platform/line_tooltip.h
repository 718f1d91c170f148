// What pointing at a list's line shows when the list cannot show all of it: a line too long
// for the list scrolls out of view or ends with "…", and its tooltip then holds it whole.
#pragma once

#include <string>

namespace imagegen::ui {

// The tooltip of a list's line: the whole line when the list cuts it, without the spaces that
// indent it, then the owner's note on a line of its own; empty when there is neither.
inline std::string LineToolTip(const std::string& line, bool cut, const std::string& note = {}) {
  if (!cut) return note;
  const size_t start = line.find_first_not_of(' ');
  const std::string whole = start == std::string::npos ? std::string() : line.substr(start);
  if (note.empty()) return whole;
  return whole + "\n" + note;
}

}  // namespace imagegen::ui
