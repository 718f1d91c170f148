// What the command line prints, formatted as printf formats: results to standard output;
// warnings, errors and progress to standard error. A console shows every name in it as typed,
// a file or a pipe gets UTF-8 (os::WriteText).
#pragma once

namespace imagegen::cli {

[[gnu::format(gnu_printf, 1, 2)]] void Print(const char* format, ...);
[[gnu::format(gnu_printf, 1, 2)]] void PrintToErrorStream(const char* format, ...);

}  // namespace imagegen::cli
