// Whether files of given sizes fit a device after the files already listed, counted as adding
// each file in turn counts them: its sectors, and a sector more of root directory every 16th.
#pragma once

#include <cstdint>
#include <vector>

#include "model/device_layout.h"

namespace imagegen {

// layout: as RecalcLayout gave it with listed files. freeSectors: the sectors left after the
// files that fitted.
bool FitsAfter(const DeviceLayout& layout, int listed, const std::vector<int64_t>& sizes,
               int64_t& freeSectors);

// The smallest nominal size (its index) of settings' memory, block and page settings that
// holds files of these sizes; -1 when not even the largest does.
int SmallestSizeHolding(DeviceSettings settings, const std::vector<int64_t>& sizes);

}  // namespace imagegen
