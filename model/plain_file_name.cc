#include "model/plain_file_name.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "model/path_text.h"
#include "model/utf8_text.h"

namespace imagegen {

namespace {

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return upper;
}

// Windows opens a device for these whatever extension follows, and ignores blanks before the
// extension: "con.txt" and "LPT1 .ogg" are devices too.
bool IsDeviceName(std::string_view name) {
  std::string base = UpperAscii(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  static const std::array<const char*, 6> kPlain = {"CON", "PRN",    "AUX",
                                                    "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kPlain.begin(), kPlain.end(), base) != kPlain.end()) return true;
  if (base.size() < 4 || (base.compare(0, 3, "COM") != 0 && base.compare(0, 3, "LPT") != 0))
    return false;
  const std::string digit = base.substr(3);
  // COM1-COM9, and the superscript one, two and three that Windows takes as those digits.
  return (digit.size() == 1 && digit[0] >= '1' && digit[0] <= '9') || digit == "\xC2\xB9" ||
         digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (FirstInvalidUtf8(name) != std::string_view::npos) return false;
  for (const char c : name) {
    if (IsControlByte(static_cast<unsigned char>(c)) || std::strchr("<>:\"/\\|?*", c) != nullptr)
      return false;
  }
  if (name.back() == ' ' || name.back() == '.') return false;
  return !IsDeviceName(name);
}

}  // namespace imagegen
