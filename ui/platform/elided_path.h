// A path shortened to fit a width: the middle folders give way to an ellipsis, so that the
// beginning and the file's name stay readable ("/home/…/Album/07 Song.ogg").
#pragma once

#include <cctype>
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

// Where the paths in a text begin: a separator or a drive ("C:\") at the start of a word.
inline std::vector<size_t> PathStarts(const std::string& text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); ++i) {
    if (i > 0 && text[i - 1] != ' ') continue;
    const bool drive = i + 2 < text.size() && std::isalpha(static_cast<unsigned char>(text[i])) &&
                       text[i + 1] == ':' && IsSeparator(text[i + 2]);
    if (IsSeparator(text[i]) || drive) starts.push_back(i);
  }
  return starts;
}

// One path of a sentence and how many of its middle folders are left out.
struct PathInText {
  size_t begin, end;          // the path and the words after it, up to the next path
  size_t head;                // the separator after its first folder
  std::vector<size_t> parts;  // where each later part's separator stands
  size_t dropped = 0;
};

// A sentence that names several paths ("Wrote /…/player.img with the player firmware /…/fw.img")
// shortened in each path's middle folders, the longest path first, so that no name is joined to
// another path's folders. Empty when even that does not fit.
inline std::string ElideSentencePaths(const std::string& text, const std::vector<size_t>& starts,
                                      const FitsWidth& fits) {
  std::vector<PathInText> paths;
  for (size_t k = 0; k < starts.size(); ++k) {
    PathInText path{starts[k], k + 1 < starts.size() ? starts[k + 1] : text.size(), starts[k], {}};
    while (path.head < path.end && IsSeparator(text[path.head])) ++path.head;
    while (path.head < path.end && !IsSeparator(text[path.head])) ++path.head;
    for (size_t i = path.head + 1; i < path.end; ++i)
      if (IsSeparator(text[i]) && !IsSeparator(text[i - 1])) path.parts.push_back(i);
    paths.push_back(path);
  }
  for (;;) {
    std::string shown = text.substr(0, starts.front());
    for (const PathInText& path : paths) {
      if (path.dropped == 0) {
        shown.append(text, path.begin, path.end - path.begin);
      } else {
        const size_t rest = path.parts[path.dropped - 1];
        shown.append(text, path.begin, path.head + 1 - path.begin).append(kEllipsis);
        shown.append(text, rest, path.end - rest);
      }
    }
    if (fits(shown)) return shown;
    PathInText* longest = nullptr;
    size_t longestShown = 0;
    for (PathInText& path : paths) {
      if (path.dropped == path.parts.size()) continue;
      const size_t shownFrom = path.dropped == 0 ? path.begin : path.parts[path.dropped - 1];
      if (path.end - shownFrom > longestShown) longest = &path, longestShown = path.end - shownFrom;
    }
    if (!longest) return {};
    ++longest->dropped;
  }
}

}  // namespace elision

// The path itself when it fits; else the first folder, an ellipsis and as many of the last
// parts as fit; else an ellipsis and as much of the end of the name as fits.
inline std::string ElidePathMiddle(const std::string& path, const FitsWidth& fits) {
  using namespace elision;
  if (fits(path)) return path;
  const std::vector<size_t> starts = PathStarts(path);
  if (starts.size() > 1) {
    const std::string shown = ElideSentencePaths(path, starts, fits);
    if (!shown.empty()) return shown;
  }
  // The head: up to the first separator after a name ("/home/", "C:\"). The parts after it
  // begin at the separators that follow.
  size_t head = 0;
  while (head < path.size() && IsSeparator(path[head])) ++head;
  while (head < path.size() && !IsSeparator(path[head])) ++head;
  std::vector<size_t> partStarts;  // where each later part's separator stands
  for (size_t i = head + 1; i < path.size(); ++i)
    if (IsSeparator(path[i]) && !IsSeparator(path[i - 1])) partStarts.push_back(i);
  if (head < path.size() && starts.size() <= 1) {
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
