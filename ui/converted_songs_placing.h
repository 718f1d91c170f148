// Where the songs of a conversion go on the image list: a song made from the file of a listed
// line takes that line's place, so that the list keeps its order, and the others follow the
// list's last line in the order chosen. The fit measures its room as the list leaves it once
// those lines' files are gone.
#pragma once

#include <string>
#include <vector>

#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/image_list.h"

namespace imagegen::ui {

// A line of the list and the song that takes its place.
struct LineReplacement {
  int row = 0;
  std::string song;  // the file system's path
};

struct PlacedSongs {
  std::vector<int> rows;  // where the songs stand now, ascending
  std::string refusal;    // why the adding stopped, as the list says it; empty when it did not
};

// Replaces the lines (rows ascending, each once) by their songs and then appends the songs of
// appended in order, stopping at the first the device cannot take. A replacing song that does
// not fit leaves the whole list as it was and says why; an appended song that does not fit
// keeps those before it.
PlacedSongs PlaceConvertedSongs(ImageList& list, DeviceLayout& layout,
                                const DeviceSettings& settings,
                                const std::vector<LineReplacement>& replacements,
                                const std::vector<std::string>& appended);

// The layout of the list without the lines of rows (ascending), and how many lines that leaves:
// the room the fit has for the songs.
DeviceLayout LayoutWithout(const ImageList& list, const std::vector<int>& rows,
                           const DeviceSettings& settings, int& listed);

}  // namespace imagegen::ui
