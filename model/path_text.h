// Paths as text for the user: control bytes would break a line of the list or the report, or
// forge one, so they are shown as \xHH.
#pragma once

#include <string>
#include <string_view>

namespace imagegen {

// A control character: a byte below 0x20, or DEL.
inline bool IsControlByte(unsigned char c) { return c < 0x20 || c == 0x7F; }

inline bool HasControlBytes(std::string_view text) {
  for (const char c : text) {
    if (IsControlByte(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The text with each control byte written as \xHH (two upper-case hexadecimal digits); every
// other byte as it is.
inline std::string PrintablePath(std::string_view path) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string shown;
  shown.reserve(path.size());
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsControlByte(byte)) {
      shown += c;
      continue;
    }
    shown += "\\x";
    shown += kHexDigits[byte >> 4];
    shown += kHexDigits[byte & 15];
  }
  return shown;
}

}  // namespace imagegen
