// Telling whether bytes are well-formed UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

namespace imagegen {

// The offset of the first byte that does not begin or continue a well-formed UTF-8 character
// (overlong forms, surrogates and code points above U+10FFFF are not), or npos when all are.
size_t FirstInvalidUtf8(std::string_view text);

}  // namespace imagegen
