#include "os/pages.h"

#include <cstdint>
#include <cstring>

#include "os/page_system.h"

namespace imagegen::os {

void ZeroPages(void* memory, size_t bytes) {
  // Whole pages go back to the system. The ends that do not fill a page, and any range the
  // system refuses, are cleared by hand.
  const size_t page = PageBytes();
  const uintptr_t begin = reinterpret_cast<uintptr_t>(memory);
  const uintptr_t end = begin + bytes;
  const uintptr_t pagesBegin = (begin + page - 1) / page * page;
  const uintptr_t pagesEnd = end / page * page;
  if (pagesBegin >= pagesEnd ||
      !DiscardPages(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin)) {
    std::memset(memory, 0, bytes);
    return;
  }
  std::memset(memory, 0, pagesBegin - begin);
  std::memset(reinterpret_cast<void*>(pagesEnd), 0, end - pagesEnd);
}

}  // namespace imagegen::os
