/*
 * Each edit becomes an order, the old indices in their new sequence, which ReorderImageList
 * carries out by filling a second list and moving it over the first. Removal leaves indices out,
 * while the moves permute them. The selection is turned into flags by old index first, so its
 * order and duplicates do not matter. The flags go stale with the rebuild, so
 * ReorderKeepingSelection works out the new positions before it.
 */
#include "model/image_list_edit.h"

#include <algorithm>
#include <numeric>

#include "model/image_list.h"

namespace imagegen {

namespace {

// Which entries are selected, one flag an entry; indices outside the list are ignored.
std::vector<bool> SelectionFlags(const ImageList& list, const std::vector<int>& selected) {
  std::vector<bool> flags(size_t(list.count()), false);
  for (int index : selected) {
    if (index >= 0 && index < list.count()) flags[size_t(index)] = true;
  }
  return flags;
}

// Applies order and returns where the selected entries are afterwards.
std::vector<int> ReorderKeepingSelection(ImageList& list, const std::vector<int>& order,
                                         const std::vector<bool>& flags) {
  std::vector<int> moved;
  for (size_t i = 0; i < order.size(); ++i) {
    if (flags[size_t(order[i])]) moved.push_back(int(i));
  }
  ReorderImageList(list, order);
  return moved;
}

std::vector<int> Identity(const ImageList& list) {
  std::vector<int> order(size_t(list.count()));
  std::iota(order.begin(), order.end(), 0);
  return order;
}

}  // namespace

void ReorderImageList(ImageList& list, const std::vector<int>& order) {
  ImageList rebuilt;
  // Carried over even when none of the entries kept lies in that image.
  rebuilt.SetSourceImage(list.sourceImage());
  for (int index : order) {
    const ImageEntry& e = list.entry(index);
    if (e.inImage()) {
      rebuilt.AppendFromImage(e.path, e.imageOffset, e.imageBytes);
    } else {
      rebuilt.Append(e.path, e.sectors);
    }
  }
  // The old list is replaced only now, because e refers into it while the loop runs.
  list = std::move(rebuilt);
}

void RemoveEntries(ImageList& list, const std::vector<int>& selected) {
  const std::vector<bool> flags = SelectionFlags(list, selected);
  std::vector<int> order;
  for (int i = 0; i < list.count(); ++i) {
    if (!flags[size_t(i)]) order.push_back(i);
  }
  ReorderImageList(list, order);
}

std::vector<int> MoveEntriesUp(ImageList& list, const std::vector<int>& selected) {
  const std::vector<bool> flags = SelectionFlags(list, selected);
  std::vector<int> order = Identity(list);
  // From the top down, each selected entry changes places with an unselected one above it; a
  // selected block at the top has none and stays.
  for (size_t i = 1; i < order.size(); ++i) {
    // With 1 and 2 of four selected, 0 1 2 3 becomes 1 0 2 3 and then 1 2 0 3, so a block moves as
    // one.
    if (flags[size_t(order[i])] && !flags[size_t(order[i - 1])]) std::swap(order[i], order[i - 1]);
  }
  return ReorderKeepingSelection(list, order, flags);
}

std::vector<int> MoveEntriesDown(ImageList& list, const std::vector<int>& selected) {
  const std::vector<bool> flags = SelectionFlags(list, selected);
  std::vector<int> order = Identity(list);
  // Runs from the last index down to 1, so a block moves as one here too; a list of none or one is
  // never entered.
  for (size_t i = order.size(); i-- > 1;) {
    if (flags[size_t(order[i - 1])] && !flags[size_t(order[i])]) std::swap(order[i], order[i - 1]);
  }
  return ReorderKeepingSelection(list, order, flags);
}

std::vector<int> MoveEntriesTo(ImageList& list, const std::vector<int>& selected, int target) {
  const std::vector<bool> flags = SelectionFlags(list, selected);
  // target counts in old indices, selected entries included. With five entries, 0 and 3 selected
  // and target 2, the loops give 1, then 0 3, then 2 4, and the result is 1 and 2.
  target = std::clamp(target, 0, list.count());
  std::vector<int> order;
  for (int i = 0; i < target; ++i) {
    if (!flags[size_t(i)]) order.push_back(i);
  }
  for (int i = 0; i < list.count(); ++i) {
    if (flags[size_t(i)]) order.push_back(i);
  }
  for (int i = target; i < list.count(); ++i) {
    if (!flags[size_t(i)]) order.push_back(i);
  }
  return ReorderKeepingSelection(list, order, flags);
}

}  // namespace imagegen
