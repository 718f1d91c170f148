#include "ui/listed_paths.h"

namespace imagegen::ui {

ListedPaths::ListedPaths(const ImageList& list) {
  for (int i = 0; i < list.count(); ++i)
    if (!list.entry(i).inImage()) paths_.insert(Key(std::string(list.entry(i).path)));
}

std::string ListedPaths::Key(std::string path) {
#ifdef _WIN32
  for (char& c : path) {
    if (c == '/') c = '\\';
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  constexpr char kSeparator = '\\';
#else
  constexpr char kSeparator = '/';
#endif
  // A folder given with its separator at the end ("C:\", "/") joins its names with no second
  // one, others with one: a doubled separator past the start (where it opens a network path)
  // says nothing more.
  std::string key;
  for (size_t i = 0; i < path.size(); ++i)
    if (!(i > 1 && path[i] == kSeparator && key.back() == kSeparator)) key += path[i];
  return key;
}

}  // namespace imagegen::ui
