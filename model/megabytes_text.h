// Sizes in megabytes as the user reads them, the same in the window and on the command line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace imagegen {

// sectors / 2048, the size in MB of 1,048,576 bytes, with the given number of decimals (0 to 6)
// rounded half away from zero, and no grouping. A negative count keeps its sign even when it
// rounds to zero, so that an overfull device never reads as empty.
std::string MegabytesText(int64_t sectors, int decimals, std::string_view decimalSeparator = ".");

}  // namespace imagegen
