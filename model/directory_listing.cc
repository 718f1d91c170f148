#include "model/directory_listing.h"

#include <algorithm>

#include "model/errors.h"
#include "os/directory.h"

namespace imagegen {

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool NameLessIgnoringCase(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char x = LowerAscii(a[i]), y = LowerAscii(b[i]);
    if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;
}

std::vector<std::string> ListImageFiles(const std::string& directory) {
  std::vector<std::string> names;
  if (const std::error_code error = os::ListRegularFiles(directory, names))
    throw FileError(error, directory);
  std::erase_if(names, [](const std::string& name) { return name.empty() || name[0] == '.'; });
  std::sort(names.begin(), names.end(), NameLessIgnoringCase);
  return names;
}

}  // namespace imagegen
