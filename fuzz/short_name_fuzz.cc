// MakeShortName and its tilde form on any path and position: always twelve characters that an
// 8.3 directory entry can hold, the position's digits in place, nothing lower-case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/short_name.h"

namespace {

void CheckName(const imagegen::ShortName& name) {
  if (name[8] != '.') std::abort();
  for (int i = 0; i < 12; ++i) {
    const char c = name[i];
    if (c >= 'a' && c <= 'z') std::abort();
    if (i < 8 && (c == '.' || c == ' ' || c == '\0')) std::abort();
  }
  // The extension: characters, then NUL bytes to its end.
  bool padding = false;
  for (int i = 9; i < 12; ++i) {
    if (name[i] == '\0')
      padding = true;
    else if (padding || name[i] == '.' || name[i] == '/' || name[i] == '\\' || name[i] == ':')
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int position = 1 + (data[0] | data[1] << 8) % 10000;
  std::string path(reinterpret_cast<const char*>(data + 2), size - 2);
  path = path.substr(0, path.find('\0'));  // a path holds no NUL byte

  const imagegen::ShortName name = imagegen::MakeShortName(path, position);
  CheckName(name);
  const int digits = position % 1000;
  if (name[5] != '0' + digits / 100 || name[6] != '0' + digits / 10 % 10 ||
      name[7] != '0' + digits % 10)
    std::abort();
  const imagegen::ShortName tilde = imagegen::MakeTildeShortName(path, position);
  CheckName(tilde);
  if (tilde[4] != '~' || std::memcmp(tilde.data(), name.data(), 4) != 0 ||
      std::memcmp(tilde.data() + 8, name.data() + 8, 4) != 0)
    std::abort();
  return 0;
}
