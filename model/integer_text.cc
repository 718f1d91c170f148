/*
 * Reads a whole text as a signed 32-bit integer, decimal or, after "$" or "0x", hexadecimal.
 * Blanks and a sign may come first; anything else that is not a digit, even a blank at the end,
 * throws ConversionError.
 */
#include "model/integer_text.h"

namespace imagegen {

namespace {

int DigitValue(char c, int base) {
  int value = -1;
  if (c >= '0' && c <= '9') value = c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') value = c - 'A' + 10;
  return value < base ? value : -1;
}

}  // namespace

int32_t ConvertIntegerText(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Catches empty text and a sign or prefix without digits, such as "0x".
  if (i == text.size()) throw ConversionError(text);
  // The negative side reaches one further, so -2147483648 is accepted and 2147483648 is not.
  const int64_t limit = negative ? 0x80000000LL : 0x7FFFFFFFLL;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) throw ConversionError(text);
    value = value * base + digit;
    // Checking after each digit keeps value far from overflowing 64 bits, however long the text.
    if (value > limit) throw ConversionError(text);
  }
  return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace imagegen
