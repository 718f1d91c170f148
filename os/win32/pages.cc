#include "os/pages.h"

#include <windows.h>

#include <new>

#include "os/page_system.h"

namespace imagegen::os {

size_t PageBytes() {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return info.dwPageSize;
}

// Committed pages cost nothing until first touched, and then read as zero.
void* AllocatePages(size_t bytes) {
  void* memory =
      ::VirtualAlloc(nullptr, bytes == 0 ? 1 : bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!memory) throw std::bad_alloc();
  return memory;
}

void FreePages(void* memory, size_t) {
  if (memory) ::VirtualFree(memory, 0, MEM_RELEASE);
}

// Pages decommitted and committed again read as zero.
bool DiscardPages(void* pages, size_t bytes) {
  return ::VirtualFree(pages, bytes, MEM_DECOMMIT) &&
         ::VirtualAlloc(pages, bytes, MEM_COMMIT, PAGE_READWRITE) != nullptr;
}

}  // namespace imagegen::os
