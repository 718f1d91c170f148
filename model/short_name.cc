#include "model/short_name.h"

#include <cstdint>
#include <cstring>

#include "model/path_text.h"

namespace imagegen {

namespace {

// A name character as the volume holds it: upper-cased, and "_" for a byte that no file name
// on the volume's home system can hold (control bytes and " * / : < > ? \ |), so that every
// name written is one that a reader of the volume, and the image check, accepts.
char NameCharacter(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (IsControlByte(static_cast<unsigned char>(c)) || std::strchr("\"*/:<>?\\|", c) != nullptr)
    return '_';
  return c;
}

size_t FileNameStart(std::string_view path) {
  const size_t separator = path.find_last_of("\\:/");
  return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

ShortName MakeShortName(std::string_view path, int position) {
  ShortName name{};
  const size_t nameStart = FileNameStart(path);
  const std::string padded = std::string(path.substr(nameStart)) + "______";
  for (int i = 0; i < 5; ++i) name[i] = NameCharacter(padded[i]);
  const int digits = position % 1000;
  name[5] = static_cast<char>('0' + digits / 100);
  name[6] = static_cast<char>('0' + digits / 10 % 10);
  name[7] = static_cast<char>('0' + digits % 10);
  for (int i = 0; i < 8; ++i) {
    if (name[i] == '.' || name[i] == ' ') name[i] = '_';
  }
  name[8] = '.';
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && dot >= nameStart) {
    const std::string_view extension = path.substr(dot + 1, 3);
    for (size_t i = 0; i < extension.size(); ++i) name[9 + i] = NameCharacter(extension[i]);
  }
  return name;
}

ShortName MakeTildeShortName(std::string_view path, int code) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  ShortName name = MakeShortName(path, 0);
  name[4] = '~';
  name[5] = kDigits[code / (36 * 36) % 36];
  name[6] = kDigits[code / 36 % 36];
  name[7] = kDigits[code % 36];
  return name;
}

std::string ShortNameShown(const ShortName& name) {
  return std::string(name.data(), strnlen(name.data(), name.size()));
}

std::string EntryNameShown(const char* field) {
  std::string name(field, 8);
  if (uint8_t(name[0]) == 0x05) name[0] = char(0xE5);
  name += '.';
  for (int i = 8; i < 11 && field[i] != 0; ++i) name += field[i];
  return name;
}

}  // namespace imagegen
