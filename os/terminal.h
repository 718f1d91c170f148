// The program's standard streams.
#pragma once

namespace imagegen::os {

// True when standard error is a terminal that a progress line can be redrawn on.
bool StandardErrorIsTerminal();

}  // namespace imagegen::os
