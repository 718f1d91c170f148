// The names under which extract puts the files of an image into a folder: plain file names on
// Linux and Windows alike, one for each file, whatever bytes its 8.3 name holds.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace imagegen {

// The file name for an 8.3 name as the image check shows it ("TRACK001.OGG", "READM003." with
// no extension): the 8.3 name itself when it is a plain file name (IsPlainFileName). Otherwise
// the same characters, except that
// - a character cut short where the writer cuts a source's name (after the name's fifth byte,
//   its fourth before "~", and at the extension's end) is completed with the lowest continuation
//   bytes: the writer makes the same 8.3 name again from "ABCDÀ001.OGG" for "ABCD\xC3001.OGG";
// - every other byte that a plain name cannot hold there is written %XX (two upper-case
//   hexadecimal digits), a blank or dot at the end too;
// - a Windows device name gets "_" after it: "CON_.TXT".
// A "%" of the 8.3 name stays as it is, so two names can give the same file name;
// ExtractedNames keeps them apart.
std::string ExtractedFileName(std::string_view shortName);

// An 8.3 name as a message shows it: each byte that is not part of UTF-8 text, and each control
// byte, as \xHH.
std::string ShownShortName(const std::string& shortName);

// The names already given in a folder, compared as Windows compares them: ASCII letters of
// either case are the same letter.
class ExtractedNames {
 public:
  // Takes name, or when a name given before is the same but for letter case, the first free one
  // of name with "~2", "~3" and so on after its name part; returns the name taken.
  std::string Take(const std::string& name);

 private:
  std::unordered_set<std::string> folded_;
};

}  // namespace imagegen
