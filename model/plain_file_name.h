// Whether a name can be created as a file of its own, under exactly that name, on Linux and on
// Windows alike: the names that extract may put in a folder.
#pragma once

#include <string_view>

namespace imagegen {

// True for a name that both systems create as written and that names a file inside its folder:
// UTF-8 text, not empty, not "." or "..", no separator or other character that Windows refuses
// (< > : " / \ | ? *), no control byte, no blank or dot at its end (Windows drops them), and not
// a device name of Windows (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 and their forms with a
// superscript digit, CONIN$, CONOUT$), with or without an extension.
bool IsPlainFileName(std::string_view name);

}  // namespace imagegen
