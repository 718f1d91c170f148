/*
 * Puts converted songs on the image list, some in the places of lines they replace and the rest at
 * the end, and works out the layout a list would have without given lines. The list and its layout
 * change together: each removal or reordering is followed by a new layout.
 */
#include "ui/converted_songs_placing.h"

#include "model/image_list_edit.h"
#include "ui/image_list_undo.h"

namespace imagegen::ui {

namespace {

std::vector<int> RowsOf(const std::vector<LineReplacement>& replacements) {
  std::vector<int> rows;
  for (const LineReplacement& line : replacements) rows.push_back(line.row);
  return rows;
}

}  // namespace

PlacedSongs PlaceConvertedSongs(ImageList& list, DeviceLayout& layout,
                                const DeviceSettings& settings,
                                const std::vector<LineReplacement>& replacements,
                                const std::vector<std::string>& appended) {
  const int before = list.count();
  ImageList unchanged = CopyImageList(list);
  // The lines go first, so that their songs have the room the lines' files leave; the songs are
  // added after the lines kept and then put in their places.
  RemoveEntries(list, RowsOf(replacements));
  RecalcLayout(settings, list, layout);
  const int kept = list.count();
  PlacedSongs placed;
  for (const LineReplacement& line : replacements) {
    // A refused replacement undoes everything, so no line is lost without its song; a refused
    // appended song, further down, only ends the adding.
    if (const AddResult added = AddOneFile(line.song, list, layout); !added) {
      list = std::move(unchanged);
      RecalcLayout(settings, list, layout);
      return {{}, added.refusal};
    }
  }
  for (const std::string& song : appended) {
    if (const AddResult added = AddOneFile(song, list, layout); !added) {
      placed.refusal = added.refusal;
      break;
    }
  }
  // order[i] is the present row of the line that goes to row i. Replacements must be ascending by
  // row, as one pass matches them. With four lines, row 1 replaced and one song appended, the kept
  // lines are 0 to 2 and the songs 3 and 4: order is 0, 3, 1, 2, 4 and placed.rows is 1, 4.
  std::vector<int> order;
  int keptNext = 0, replacing = 0;
  for (int row = 0; row < before; ++row) {
    const bool replaced =
        replacing < int(replacements.size()) && replacements[size_t(replacing)].row == row;
    order.push_back(replaced ? kept + replacing++ : keptNext++);
    if (replaced) placed.rows.push_back(row);
  }
  for (int row = kept + replacing; row < list.count(); ++row) {
    placed.rows.push_back(int(order.size()));
    order.push_back(row);
  }
  ReorderImageList(list, order);
  RecalcLayout(settings, list, layout);
  return placed;
}

DeviceLayout LayoutWithout(const ImageList& list, const std::vector<int>& rows,
                           const DeviceSettings& settings, int& listed) {
  // Works on a copy, so the caller's list keeps its lines.
  ImageList left = CopyImageList(list);
  RemoveEntries(left, rows);
  const DeviceLayout layout = RecalcLayout(settings, left);
  listed = left.count();
  return layout;
}

}  // namespace imagegen::ui
