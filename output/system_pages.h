// Memory taken from the system in whole pages for the writer's big tables and buffers.
#pragma once

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "os/pages.h"

namespace imagegen {

// A vector allocator on system pages, which take real memory only when first touched, so that a
// table sized for the largest device costs what a write uses of it. Elements are
// default-initialised, so that creating a table leaves its pages untouched: they already read as
// zero.
template <typename T>
struct SystemPagesAllocator {
  using value_type = T;
  SystemPagesAllocator() = default;
  template <typename U>
  SystemPagesAllocator(const SystemPagesAllocator<U>&) {}
  T* allocate(size_t count) { return static_cast<T*>(os::AllocatePages(count * sizeof(T))); }
  void deallocate(T* memory, size_t count) { os::FreePages(memory, count * sizeof(T)); }
  template <typename U>
  void construct(U* place) {
    ::new (static_cast<void*>(place)) U;
  }
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const SystemPagesAllocator<U>&) const {
    return true;
  }
};

template <typename T>
using SystemPagesVector = std::vector<T, SystemPagesAllocator<T>>;

}  // namespace imagegen
