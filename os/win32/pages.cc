#include "os/pages.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace imagegen::os {

namespace {

size_t PageBytes() {
  SYSTEM_INFO info;
  ::GetSystemInfo(&info);
  return info.dwPageSize;
}

}  // namespace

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

void ZeroPages(void* memory, size_t bytes) {
  // Pages decommitted and committed again read as zero. The ends that do not fill a page, and
  // any range the system refuses, are cleared by hand.
  const size_t page = PageBytes();
  const uintptr_t begin = reinterpret_cast<uintptr_t>(memory);
  const uintptr_t end = begin + bytes;
  const uintptr_t pagesBegin = (begin + page - 1) / page * page;
  const uintptr_t pagesEnd = end / page * page;
  void* pages = reinterpret_cast<void*>(pagesBegin);
  if (pagesBegin >= pagesEnd || !::VirtualFree(pages, pagesEnd - pagesBegin, MEM_DECOMMIT) ||
      !::VirtualAlloc(pages, pagesEnd - pagesBegin, MEM_COMMIT, PAGE_READWRITE)) {
    std::memset(memory, 0, bytes);
    return;
  }
  std::memset(memory, 0, pagesBegin - begin);
  std::memset(reinterpret_cast<void*>(pagesEnd), 0, end - pagesEnd);
}

}  // namespace imagegen::os
