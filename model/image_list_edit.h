// Changing the image list other than by adding: removing entries and moving them. The list's
// order is the player's playback order, and a ShortName follows its entry's position, so every
// change builds the list afresh in its new order from the paths and sector counts it holds: the
// names and counters are then exactly those that adding the files in that order gives.
#pragma once

#include <vector>

namespace imagegen {

class ImageList;

// The entries at the indices of order, in that order; any index left out is removed.
void ReorderImageList(ImageList& list, const std::vector<int>& order);

// Removes the selected entries (indices, in any order).
void RemoveEntries(ImageList& list, const std::vector<int>& selected);

// Moves each selected entry one place up (towards position 1) or down, past the next entry
// that is not selected; entries already at that end stay. Returns the selection's new indices,
// ascending.
std::vector<int> MoveEntriesUp(ImageList& list, const std::vector<int>& selected);
std::vector<int> MoveEntriesDown(ImageList& list, const std::vector<int>& selected);

// Moves the selected entries, in list order, to stand together before the entry that is at
// index target now (count() for the end), as dragging them there does. Returns their new
// indices, ascending.
std::vector<int> MoveEntriesTo(ImageList& list, const std::vector<int>& selected, int target);

}  // namespace imagegen
