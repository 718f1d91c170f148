#include "os/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <new>

namespace imagegen::os {

namespace {

size_t PageBytes() { return size_t(::sysconf(_SC_PAGESIZE)); }

size_t WholePages(size_t bytes) {
  const size_t page = PageBytes();
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocatePages(size_t bytes) {
  if (bytes == 0) bytes = 1;
  void* memory = ::mmap(nullptr, WholePages(bytes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return memory;
}

void FreePages(void* memory, size_t bytes) {
  if (memory) ::munmap(memory, WholePages(bytes == 0 ? 1 : bytes));
}

void ZeroPages(void* memory, size_t bytes) {
  // Private anonymous pages given back read as zero when next touched. The ends that do not
  // fill a page, and any range the system refuses, are cleared by hand.
  const size_t page = PageBytes();
  const uintptr_t begin = reinterpret_cast<uintptr_t>(memory);
  const uintptr_t end = begin + bytes;
  const uintptr_t pagesBegin = (begin + page - 1) / page * page;
  const uintptr_t pagesEnd = end / page * page;
  if (pagesBegin >= pagesEnd ||
      ::madvise(reinterpret_cast<void*>(pagesBegin), pagesEnd - pagesBegin, MADV_DONTNEED) != 0) {
    std::memset(memory, 0, bytes);
    return;
  }
  std::memset(memory, 0, pagesBegin - begin);
  std::memset(reinterpret_cast<void*>(pagesEnd), 0, end - pagesEnd);
}

}  // namespace imagegen::os
