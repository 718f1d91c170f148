// UTF-8, the program's text, to UTF-16, the text of every Windows call, and back.
#pragma once

#include <string>
#include <string_view>

namespace imagegen::os {

// Invalid input becomes U+FFFD, so that a broken name is shown, not lost.
std::u16string Utf16FromUtf8(std::string_view text);
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace imagegen::os
