// What each system's side gives the page functions that are the same on both.
#pragma once

#include <cstddef>

namespace imagegen::os {

size_t PageBytes();
// Hands whole pages back to the system, so that they read as zero when next touched; false
// when the system refuses.
bool DiscardPages(void* pages, size_t bytes);

}  // namespace imagegen::os
