#include "check/extract_names.h"

#include <cstring>

#include "model/errors.h"
#include "model/path_text.h"
#include "model/plain_file_name.h"
#include "model/utf8_text.h"

namespace imagegen {

namespace {

// A UTF-8 lead byte: the length of its character and the range its second byte lies in, so
// that the character is neither overlong, nor a surrogate, nor above U+10FFFF. Length 0 for a
// byte that begins no character.
struct Utf8Lead {
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
};

Utf8Lead LeadOf(unsigned char b) {
  Utf8Lead lead;
  if (b >= 0xC2 && b <= 0xDF) {
    lead.length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    lead.length = 3;
    if (b == 0xE0) lead.low = 0xA0;
    if (b == 0xED) lead.high = 0x9F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    lead.length = 4;
    if (b == 0xF0) lead.low = 0x90;
    if (b == 0xF4) lead.high = 0x8F;
  }
  return lead;
}

void AppendEscaped(unsigned char b, std::string& name) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  name += '%';
  name += kHexDigits[b >> 4];
  name += kHexDigits[b & 15];
}

// How many bytes from the start of bytes continue the character led by lead as UTF-8 allows.
size_t ContinuingBytes(const Utf8Lead& lead, std::string_view bytes) {
  size_t k = 1;
  while (k < lead.length && k < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[k]);
    if (k == 1 ? (c < lead.low || c > lead.high) : (c < 0x80 || c > 0xBF)) break;
    ++k;
  }
  return k;
}

// Appends one piece of an 8.3 name: whole characters and plain ASCII as they are, a character
// cut short by the piece's end completed when the writer cuts there, any other byte as %XX.
void AppendPiece(std::string_view bytes, bool writerCutsAtEnd, std::string& name) {
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      if (IsControlByte(b) || std::strchr("<>:\"/\\|?*", b) != nullptr)
        AppendEscaped(b, name);
      else
        name += char(b);
      ++i;
      continue;
    }
    const Utf8Lead lead = LeadOf(b);
    const size_t got = lead.length ? ContinuingBytes(lead, bytes.substr(i)) : 0;
    if (lead.length && got == lead.length) {
      name.append(bytes.substr(i, got));
      i += got;
    } else if (lead.length && writerCutsAtEnd && i + got == bytes.size()) {
      name.append(bytes.substr(i, got));
      name += char(got == 1 ? lead.low : 0x80);
      for (size_t k = got + 1; k < lead.length; ++k) name += char(0x80);
      i += got;
    } else {
      AppendEscaped(b, name);
      ++i;
    }
  }
}

std::string FoldCase(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  }
  return folded;
}

}  // namespace

std::string ExtractedFileName(std::string_view shortName) {
  const std::string_view base = shortName.substr(0, 8);
  const std::string_view extension = shortName.size() > 9 ? shortName.substr(9) : "";
  const std::string plain =
      std::string(base) + (extension.empty() ? "" : ".") + std::string(extension);
  if (IsPlainFileName(plain)) return plain;

  // The writer takes five bytes of a source's name, four when a "~" and three base-36 digits
  // follow them, and three bytes of its extension.
  const size_t cut = base.size() > 4 && base[4] == '~' ? 4 : 5;
  std::string name;
  AppendPiece(base.substr(0, cut), true, name);
  AppendPiece(base.substr(std::min(cut, base.size())), false, name);
  if (!extension.empty()) {
    name += '.';
    AppendPiece(extension, true, name);
  }
  // Windows drops blanks and dots at a name's end; no piece above ends in a dot but "." itself.
  size_t end = name.size();
  while (end > 0 && (name[end - 1] == ' ' || name[end - 1] == '.')) --end;
  std::string tail;
  for (size_t i = end; i < name.size(); ++i)
    AppendEscaped(static_cast<unsigned char>(name[i]), tail);
  name = name.substr(0, end) + tail;
  if (!IsPlainFileName(name)) {
    // What is left is a device name, which "_" before its extension makes a file's name.
    const size_t dot = name.find('.');
    name.insert(dot == std::string::npos ? name.size() : dot, 1, '_');
  }
  if (!IsPlainFileName(name))
    throw InternalError("no plain file name was found for " + PrintablePath(shortName));
  return name;
}

std::string ExtractedNames::Take(const std::string& name) {
  if (folded_.insert(FoldCase(name)).second) return name;
  const size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string rest = dot == std::string::npos ? "" : name.substr(dot);
  for (int n = 2;; ++n) {
    const std::string candidate = base + "~" + std::to_string(n) + rest;
    if (folded_.insert(FoldCase(candidate)).second) return candidate;
  }
}

std::string ShownShortName(const std::string& shortName) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string shown;
  for (size_t i = 0; i < shortName.size();) {
    const size_t bad = FirstInvalidUtf8(std::string_view(shortName).substr(i));
    const size_t good = bad == std::string_view::npos ? shortName.size() - i : bad;
    shown += PrintablePath(std::string_view(shortName).substr(i, good));
    i += good;
    if (i < shortName.size()) {
      const auto byte = static_cast<unsigned char>(shortName[i++]);
      shown += "\\x";
      shown += kHexDigits[byte >> 4];
      shown += kHexDigits[byte & 15];
    }
  }
  return shown;
}

}  // namespace imagegen
