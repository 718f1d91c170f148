/*
 * Formats text as printf does and hands it to os::WriteText in one piece; both public functions
 * gather their arguments and pass them through PrintFormatted.
 */
#include "cli/printing.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "os/terminal.h"

namespace imagegen::cli {

namespace {

void PrintFormatted(os::StandardStream stream, const char* format, va_list arguments) {
  va_list again;
  // The measuring call uses up its list, so the writing call needs a copy.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  // Empty text gives 0 and a formatting error a negative length; neither prints.
  if (length > 0) {
    std::string text(size_t(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    os::WriteText(stream, text);
  }
  va_end(again);
}

}  // namespace

void Print(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintFormatted(os::StandardStream::output, format, arguments);
  va_end(arguments);
}

void PrintToErrorStream(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  PrintFormatted(os::StandardStream::error, format, arguments);
  va_end(arguments);
}

}  // namespace imagegen::cli
