#include "os/system_error.h"

#include "os/win32/windows_text.h"

namespace imagegen::os {

// The Windows code that a Windows call gives in each case, so that the reason reads as the
// system's own; it compares equal to its condition again (WindowsError).
std::error_code SystemErrorFor(std::errc condition) {
  if (const DWORD code = WindowsCodeFor(condition)) return WindowsError(code);
  // A condition without a Windows code of its own keeps the portable text.
  return std::make_error_code(condition);
}

}  // namespace imagegen::os
