// The window's texts are UTF-8; every Windows call takes and gives UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace imagegen::ui {

std::wstring Wide(std::string_view text);
std::string Utf8(std::wstring_view text);

// The text of a window (a control's text, a caption) as UTF-8.
std::string WindowText(void* window);

}  // namespace imagegen::ui
