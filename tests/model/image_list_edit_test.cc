// Removing and moving entries: the list that comes out is the one that adding its files afresh
// in the new order gives, names, counters and layout alike.
#include "model/image_list_edit.h"

#include <gtest/gtest.h>

#include <random>

#include "model/image_list.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::RecordingProgress;

class ImageListEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.memoryKind = MemoryKind::spi;
    settings.pageKind = PageKind::small;
    settings.sizeIndex = 15;  // 16 MBytes
    settings.blockIndex = 3;
    // Names that share their first five characters, so that positions tell their names apart.
    for (int i = 0; i < 6; ++i)
      files.push_back(test::WriteFileOfSize((dir / "track" + std::to_string(i) + ".ogg"),
                                            (i * 700) % 2500, unsigned(i)));
  }

  // The list and layout that adding paths in this order to an empty list gives.
  void BuildAfresh(const std::vector<std::string>& paths, ImageList& list, DeviceLayout& layout) {
    RecalcLayout(settings, list, layout);
    for (const std::string& path : paths) ASSERT_TRUE(AddFileToImage(path, list, layout));
  }

  // The edited list, with its layout recomputed as the window does after an edit, is the list
  // built afresh from its paths.
  void ExpectAsBuiltAfresh(const ImageList& edited) {
    std::vector<std::string> paths;
    for (int i = 0; i < edited.count(); ++i) paths.emplace_back(edited.entry(i).path);
    ImageList fresh;
    DeviceLayout freshLayout, editedLayout;
    BuildAfresh(paths, fresh, freshLayout);
    RecalcLayout(settings, edited, editedLayout);
    ASSERT_EQ(fresh.count(), edited.count());
    for (int i = 0; i < fresh.count(); ++i) {
      ASSERT_EQ(fresh.Line(i), edited.Line(i)) << "entry " << i;
      ASSERT_EQ(fresh.entry(i).sectors, edited.entry(i).sectors) << "entry " << i;
    }
    EXPECT_EQ(fresh.listedSectors(), edited.listedSectors());
    EXPECT_EQ(freshLayout.rootSectors, editedLayout.rootSectors);
    EXPECT_EQ(freshLayout.nextFreeSector, editedLayout.nextFreeSector);
    EXPECT_EQ(freshLayout.freeSectors, editedLayout.freeSectors);
    EXPECT_EQ(freshLayout.fatSectors, editedLayout.fatSectors);
    EXPECT_EQ(freshLayout.rootStartSector, editedLayout.rootStartSector);
  }

  // Random edits of a list of about size entries, each compared with the list built afresh.
  void RunRandomEdits(unsigned seed, int size, int edits) {
    std::mt19937 random(seed);
    auto below = [&](int n) { return int(random() % unsigned(std::max(n, 1))); };
    std::vector<std::string> paths;
    for (int i = 0; i < size; ++i) paths.push_back(files[size_t(below(int(files.size())))]);
    ImageList list;
    DeviceLayout layout;
    BuildAfresh(paths, list, layout);
    for (int step = 0; step < edits && !HasFatalFailure(); ++step) {
      std::vector<int> selected;
      for (int k = below(4) + 1; k > 0; --k) selected.push_back(below(list.count()));
      switch (below(5)) {
        case 0:
          RemoveEntries(list, selected);
          break;
        case 1:
          MoveEntriesUp(list, selected);
          break;
        case 2:
          MoveEntriesDown(list, selected);
          break;
        case 3:
          MoveEntriesTo(list, selected, below(list.count() + 1));
          break;
        case 4:  // the list grows again, as adding and dropping files do
          for (int k = below(5); k > 0; --k) {
            RecalcLayout(settings, list, layout);
            AddFileToImage(files[size_t(below(int(files.size())))], list, layout);
          }
          break;
      }
      ExpectAsBuiltAfresh(list);
    }
  }

  test::ScratchFolder dir;
  std::vector<std::string> files;
  DeviceSettings settings;
  RecordingProgress hooks;
};

TEST_F(ImageListEdit, RandomEditsGiveTheListBuiltAfresh) {
  for (unsigned seed = 1; seed <= 20 && !HasFatalFailure(); ++seed) RunRandomEdits(seed, 12, 20);
}

TEST_F(ImageListEdit, RandomEditsAroundTheThousandthEntry) {
  // From position 1000 on the names take their tilde form, which depends on the names before.
  RunRandomEdits(7, 1003, 4);
}

TEST_F(ImageListEdit, MovesKeepTheSelectionTogether) {
  const auto order = [](const ImageList& list) {
    std::string names;
    for (int i = 0; i < list.count(); ++i) names += list.entry(i).path.back();
    return names;
  };
  const struct {
    const char* what;
    std::vector<int> selected;
    int move;  // -1 up, 1 down, otherwise a drag to before index move - 10
    const char* order;
    std::vector<int> selection;
  } cases[] = {
      {"one up", {2}, -1, "acbde", {1}},
      {"a block up", {2, 3}, -1, "acdbe", {1, 2}},
      {"the top stays, the rest follow", {0, 2}, -1, "acbde", {0, 1}},
      {"one down", {0}, 1, "bacde", {1}},
      {"the end stays", {3, 4}, 1, "abcde", {3, 4}},
      {"a drag to the top", {1, 3}, 10, "bdace", {0, 1}},
      {"a drag to the end", {0, 2}, 15, "bdeac", {3, 4}},
      {"a drag into itself", {1, 2}, 12, "abcde", {1, 2}},
  };
  for (const auto& c : cases) {
    ImageList list;
    for (char name : std::string("abcde")) list.Append(std::string("/m/") + name, 1);
    const std::vector<int> selection = c.move == -1  ? MoveEntriesUp(list, c.selected)
                                       : c.move == 1 ? MoveEntriesDown(list, c.selected)
                                                     : MoveEntriesTo(list, c.selected, c.move - 10);
    EXPECT_EQ(c.order, order(list)) << c.what;
    EXPECT_EQ(c.selection, selection) << c.what;
  }
}

}  // namespace
}  // namespace imagegen
