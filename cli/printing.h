// What the command line prints, formatted as printf formats: results to standard output;
// warnings, errors and progress to standard error. A console shows every name in it as typed,
// a file or a pipe gets UTF-8 (os::WriteText).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace imagegen::cli {

[[gnu::format(gnu_printf, 1, 2)]] void Print(const char* format, ...);
[[gnu::format(gnu_printf, 1, 2)]] void PrintToErrorStream(const char* format, ...);

// The columns a terminal gives text, which is UTF-8 with no control bytes: most characters
// take one, the wide ones of East Asian scripts two, combining marks none. A byte that is not
// UTF-8 counts one, as a terminal shows it by one replacement mark.
size_t DisplayWidth(std::string_view text);
// text followed by blanks up to width columns, so that what follows it lines up on a terminal.
std::string PaddedToWidth(std::string_view text, size_t width);

}  // namespace imagegen::cli
