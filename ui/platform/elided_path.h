// A path shortened to fit a width: the middle folders give way to an ellipsis, so that the
// beginning and the file's name stay readable ("/home/…/Album/07 Song.ogg").
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace imagegen::ui {

// Whether a text fits the space it is shown in.
using FitsWidth = std::function<bool(const std::string& text)>;

namespace elision {

inline constexpr char kEllipsis[] = "\u2026";

inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

inline bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace elision

// The path itself when it fits; else the first folder, an ellipsis and as many of the last
// parts as fit; else an ellipsis and as much of the end of the name as fits.
inline std::string ElidePathMiddle(const std::string& path, const FitsWidth& fits) {
  using namespace elision;
  if (fits(path)) return path;
  // The head: up to the first separator after a name ("/home/", "C:\"). The parts after it
  // begin at the separators that follow.
  size_t head = 0;
  while (head < path.size() && IsSeparator(path[head])) ++head;
  while (head < path.size() && !IsSeparator(path[head])) ++head;
  std::vector<size_t> partStarts;  // where each later part's separator stands
  for (size_t i = head + 1; i < path.size(); ++i)
    if (IsSeparator(path[i]) && !IsSeparator(path[i - 1])) partStarts.push_back(i);
  if (head < path.size()) {
    const std::string begin = path.substr(0, head + 1) + kEllipsis;
    // Dropping the fewest middle parts first: the first one only, then two, and so on.
    for (size_t start : partStarts) {
      const std::string shown = begin + path.substr(start);
      if (fits(shown)) return shown;
    }
  }
  // Not even the name fits whole: the end of it, from a character's first byte.
  for (size_t from = 1; from < path.size(); ++from) {
    if (IsContinuationByte(path[from])) continue;
    const std::string shown = kEllipsis + path.substr(from);
    if (fits(shown)) return shown;
  }
  return kEllipsis;
}

}  // namespace imagegen::ui
