#include "os/system_error.h"

namespace imagegen::os {

// errno's own codes: their texts are strerror's.
std::error_code SystemErrorFor(std::errc condition) { return std::make_error_code(condition); }

}  // namespace imagegen::os
