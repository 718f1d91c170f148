/*
 * Converts text between UTF-8 and UTF-16 one code point at a time; the two public loops handle
 * surrogate pairs, the helpers the UTF-8 bytes. Malformed input turns into U+FFFD and the
 * conversion goes on, so neither direction can report a failure.
 */
#include "os/utf16.h"

namespace imagegen::os {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; a malformed sequence gives U+FFFD and
// advances past its first byte only.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  const unsigned char lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int length;
  char32_t point;
  // length counts the bytes after the lead. C0 and C1 could only begin overlong forms, and F5 and
  // above only points past U+10FFFF, so they fall through to the replacement.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1, point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2, point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3, point = lead & 0x07;
  } else {
    return kReplacement;
  }
  if (i + length > text.size()) return kReplacement;
  for (int k = 0; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    // i still stands just after the lead here, so the offending byte is decoded afresh: E2 41 42
    // gives U+FFFD, "A", "B".
    if ((next & 0xC0) != 0x80) return kReplacement;
    point = point << 6 | (next & 0x3F);
  }
  // Overlong forms, surrogates and points past U+10FFFF are not UTF-8.
  const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (point < smallest[length] || (point >= 0xD800 && point <= 0xDFFF) || point > 0x10FFFF)
    return kReplacement;
  i += length;
  return point;
}

void EncodeUtf8(char32_t point, std::string& out) {
  if (point < 0x80) {
    out += char(point);
  } else if (point < 0x800) {
    out += char(0xC0 | point >> 6);
    out += char(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    out += char(0xE0 | point >> 12);
    out += char(0x80 | (point >> 6 & 0x3F));
    out += char(0x80 | (point & 0x3F));
  } else {
    out += char(0xF0 | point >> 18);
    out += char(0x80 | (point >> 12 & 0x3F));
    out += char(0x80 | (point >> 6 & 0x3F));
    out += char(0x80 | (point & 0x3F));
  }
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  // No UTF-8 byte yields more than one UTF-16 unit, so this room is enough.
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const char32_t point = DecodeUtf8(text, i);
    if (point < 0x10000) {
      out += char16_t(point);
    } else {
      // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D, the lower ten DE00.
      out += char16_t(0xD800 + ((point - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((point - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t point = text[i];
    if (point >= 0xD800 && point <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      point = 0x10000 + ((point - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (point >= 0xD800 && point <= 0xDFFF) {
      point = kReplacement;  // a surrogate without its pair
    }
    EncodeUtf8(point, out);
  }
  return out;
}

}  // namespace imagegen::os
