/*
 * Maps private anonymous memory in whole pages; FreePages needs the byte count given to
 * AllocatePages, so that both round alike.
 */
#include "os/pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

#include "os/page_system.h"

namespace imagegen::os {

namespace {

size_t WholePages(size_t bytes) {
  const size_t page = PageBytes();
  // With 4096-byte pages, 1 gives 4096, 4096 stays and 4097 gives 8192.
  return (bytes + page - 1) / page * page;
}

}  // namespace

size_t PageBytes() { return size_t(::sysconf(_SC_PAGESIZE)); }

void* AllocatePages(size_t bytes) {
  // mmap refuses a length of 0, so an empty request takes one page.
  if (bytes == 0) bytes = 1;
  void* memory = ::mmap(nullptr, WholePages(bytes), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED) throw std::bad_alloc();
  return memory;
}

void FreePages(void* memory, size_t bytes) {
  if (memory) ::munmap(memory, WholePages(bytes == 0 ? 1 : bytes));
}

// Private anonymous pages given back read as zero when next touched.
bool DiscardPages(void* pages, size_t bytes) { return ::madvise(pages, bytes, MADV_DONTNEED) == 0; }

}  // namespace imagegen::os
