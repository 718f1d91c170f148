#include "os/arguments.h"

#include <algorithm>

#include "os/directory.h"
#include "os/win32/windows_text.h"

namespace imagegen::os {
namespace {

struct TypedArgument {
  std::wstring text;     // as the C runtime gives it to the program
  bool pattern = false;  // a * or ? typed outside double quotes
};

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The command line split as the C runtime splits it, remembering where the user quoted: the
// runtime's own split loses that, and a quoted "*.ogg" is a name, not a pattern. The program's
// name is left out.
std::vector<TypedArgument> SplitCommandLine(const wchar_t* line) {
  // The program's name: up to the closing quote, or to the first blank; no escapes.
  if (*line == L'"') {
    for (++line; *line && *line != L'"'; ++line) {
    }
    if (*line) ++line;
  } else {
    while (*line && !IsBlank(*line)) ++line;
  }
  std::vector<TypedArgument> arguments;
  for (;;) {
    while (IsBlank(*line)) ++line;
    if (!*line) return arguments;
    TypedArgument argument;
    bool quoted = false;
    while (*line && (quoted || !IsBlank(*line))) {
      size_t backslashes = 0;
      while (*line == L'\\') ++backslashes, ++line;
      if (*line == L'"') {
        argument.text.append(backslashes / 2, L'\\');
        if (backslashes % 2) {
          argument.text += L'"';
        } else if (quoted && line[1] == L'"') {
          argument.text += L'"';  // "" inside quotes is one quote
          ++line;
        } else {
          quoted = !quoted;
        }
        ++line;
        continue;
      }
      argument.text.append(backslashes, L'\\');
      if (!*line || (!quoted && IsBlank(*line))) break;
      if (!quoted && (*line == L'*' || *line == L'?')) argument.pattern = true;
      argument.text += *line++;
    }
    arguments.push_back(std::move(argument));
  }
}

std::wstring Upper(std::wstring text) {
  ::CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// Whether name matches pattern, both upper-cased: * any run of characters, ? one.
bool Matches(std::wstring_view pattern, std::wstring_view name) {
  size_t p = 0, n = 0, starP = std::wstring_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
      ++p, ++n;
    } else if (p < pattern.size() && pattern[p] == L'*') {
      starP = p++, starN = n;
    } else if (starP != std::wstring_view::npos) {
      p = starP + 1, n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == L'*') ++p;
  return p == pattern.size();
}

// The files a typed pattern stands for, each as the folder part typed followed by its name.
std::vector<std::string> Expand(const std::string& typed, NameOrder less) {
  size_t nameStart = typed.size();
  while (nameStart > 0 && !IsFolderSeparator(typed[nameStart - 1])) --nameStart;
  const std::string folderPart = typed.substr(0, nameStart);
  if (folderPart.find_first_of("*?") != std::string::npos) return {typed};
  const std::wstring pattern = Upper(Wide(typed.substr(nameStart)));
  std::string folder = folderPart.empty() ? "." : folderPart;
  if (folder.size() == 2 && folder[1] == ':') folder += '.';  // "C:" is that drive's current folder
  std::vector<std::string> names;
  if (ListRegularFiles(folder, names)) return {typed};
  std::vector<std::string> matched;
  for (const std::string& name : names) {
    if (!name.empty() && name[0] != '.' && Matches(pattern, Upper(Wide(name))))
      matched.push_back(name);
  }
  if (matched.empty()) return {typed};
  std::sort(matched.begin(), matched.end(), less);
  for (std::string& name : matched) name.insert(0, folderPart);
  return matched;
}

}  // namespace

std::vector<std::string> ProgramArguments(int argc, char** argv, NameOrder less) {
  std::vector<std::string> given(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (given.size() == 1 && given[0] == "/?") return {"--help"};
  const std::vector<TypedArgument> typed = SplitCommandLine(::GetCommandLineW());
  // Only when this split agrees with the runtime's, word for word, can it say which were
  // patterns; otherwise every argument stays as given.
  if (typed.size() != given.size()) return given;
  for (size_t i = 0; i < typed.size(); ++i) {
    if (Utf8(typed[i].text) != given[i]) return given;
  }
  std::vector<std::string> arguments;
  for (size_t i = 0; i < typed.size(); ++i) {
    if (!typed[i].pattern) {
      arguments.push_back(given[i]);
      continue;
    }
    for (std::string& name : Expand(given[i], less)) arguments.push_back(std::move(name));
  }
  return arguments;
}

}  // namespace imagegen::os
