// Conversion of the integer texts the user types (forced start sector, bus access time).
#pragma once

#include <cstdint>
#include <string>

#include "model/errors.h"

namespace imagegen {

// Converts the whole text to a signed 32-bit integer: leading blanks are skipped, then an
// optional sign and decimal digits, or a hexadecimal number after "$" or "0x". Anything else,
// an empty text or a trailing blank included, throws ConversionError.
int32_t ConvertIntegerText(const std::string& text);

}  // namespace imagegen
