// The 8.3 name a file gets on the image's volume.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace imagegen {

// Eight name characters, a dot and three extension characters. A short or missing extension
// is filled with NUL bytes, not spaces.
using ShortName = std::array<char, 12>;

// Name characters 1-5 from the file's name, 6-8 the position modulo 1000 in three digits;
// the extension from the first three characters after the file name's last dot. "\", ":" and
// "/" all end a directory part. Control bytes and " * < > ? | become "_".
ShortName MakeShortName(std::string_view path, int position);

// The same name with name characters 5-8 replaced by "~" and three base-36 digits of code,
// for lists longer than 999 entries, where the decimal digits repeat.
ShortName MakeTildeShortName(std::string_view path, int code);

// All twelve characters, NUL bytes included.
inline std::string ShortNameText(const ShortName& name) { return std::string(name.data(), 12); }

// The name as a text line holds and shows it: up to its first NUL byte.
std::string ShortNameShown(const ShortName& name);

// The name held by the 11-byte name field of a directory entry, as made: 0x05 in the first
// byte stands for 0xE5, a dot follows the eight name bytes, and the extension ends at its first
// NUL byte (NUL bytes fill a short extension).
std::string EntryNameShown(const char* field);

}  // namespace imagegen
