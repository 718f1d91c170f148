// The system's own error codes, whose texts are the reasons a user is shown.
#pragma once

#include <system_error>

namespace imagegen::os {

// condition as this system's own error code, so that its message() is the system's own
// sentence: strerror's on POSIX; on Windows FormatMessage's, in the user's language. It
// compares equal to condition on both.
std::error_code SystemErrorFor(std::errc condition);

}  // namespace imagegen::os
