// Memory taken from the system in whole pages.
#pragma once

#include <cstddef>

namespace imagegen::os {

// Page-aligned memory that reads as zero until written; a page takes real memory only when it
// is first touched. Throws std::bad_alloc.
void* AllocatePages(size_t bytes);
void FreePages(void* memory, size_t bytes);
// Sets the bytes to zero, handing whole pages back to the system instead of writing them.
void ZeroPages(void* memory, size_t bytes);

}  // namespace imagegen::os
