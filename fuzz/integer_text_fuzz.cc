// ConvertIntegerText against a plain model of the rule: blanks, an optional sign, then decimal
// digits or hexadecimal ones after "$" or "0x", the whole text, within signed 32 bits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/integer_text.h"

namespace {

bool Model(const std::string& text, int64_t& value) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return false;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  int base = 10;
  if (text.compare(i, 1, "$") == 0) {
    base = 16;
    i += 1;
  } else if (text.compare(i, 2, "0x") == 0 || text.compare(i, 2, "0X") == 0) {
    base = 16;
    i += 2;
  }
  const std::string digits = text.substr(i);
  const char* allowed = base == 16 ? "0123456789abcdefABCDEF" : "0123456789";
  if (digits.empty() || digits.find_first_not_of(allowed) != std::string::npos) return false;
  __int128 magnitude = 0;
  for (char c : digits) {
    magnitude = magnitude * base + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    if (magnitude > (__int128(1) << 32)) return false;
  }
  const __int128 signedValue = negative ? -magnitude : magnitude;
  if (signedValue < INT32_MIN || signedValue > INT32_MAX) return false;
  value = int64_t(signedValue);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int64_t expected = 0;
  const bool valid = Model(text, expected);
  try {
    const int32_t value = imagegen::ConvertIntegerText(text);
    if (!valid || value != expected) std::abort();
  } catch (const imagegen::ConversionError& e) {
    if (valid) std::abort();
    // what() is a C string: a NUL byte in the text ends it there.
    const std::string message = "'" + text + "' is not a valid integer value";
    if (std::string(e.what()) != message.c_str() || e.text() != text) std::abort();
  }
  return 0;
}
