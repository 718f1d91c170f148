// Shaping the image list in the window: selecting, removing, moving and dragging entries,
// dropping files and folders, and saving and opening the list as a file. After every change
// the window shows what building the list afresh in its new order shows.
#include <fstream>

#include "os/directory.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

using Rows = std::vector<int>;

class WindowListTest : public WindowTest {
 protected:
  // Everything the window shows of the list and the layout.
  struct Shown {
    std::vector<std::string> lines;
    std::string free, fatRange, sectors;
    RgbBitmap usageBar;
    bool operator==(const Shown&) const = default;
  };
  Shown Snapshot() {
    Shown shown{{},
                Text(form_->freeSpaceLabel),
                Text(form_->fatRangeLabel),
                Text(Device().sectorCount),
                form_->usageBar->Shown()};
    for (int row = 0; row < List().Count(); ++row) shown.lines.push_back(List().Line(row));
    return shown;
  }
  ListBox& List() { return *form_->imageListBox; }
  // The paths of the image list's entries, in order.
  std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (int i = 0; i < form_->List().count(); ++i) paths.emplace_back(form_->List().entry(i).path);
    return paths;
  }
  // What the window shows now is what it shows for the same files added to a cleared list.
  void ExpectAsBuiltAfresh() {
    const Shown edited = Snapshot();
    const std::vector<std::string> paths = Paths();
    Click(form_->clearImageButton);
    List().DropPaths(paths);
    const Shown fresh = Snapshot();
    EXPECT_EQ(edited.lines, fresh.lines);
    EXPECT_EQ(edited.free, fresh.free);
    EXPECT_EQ(edited.fatRange, fresh.fatRange);
    EXPECT_EQ(edited.sectors, fresh.sectors);
    EXPECT_TRUE(edited.usageBar == fresh.usageBar) << "the usage bars differ";
  }
  void StartWithFiles(int count) {
    // Names alike in their first five characters, so that positions tell the names apart.
    for (int i = 0; i < count; ++i)
      MakeFile("track" + std::to_string(i) + ".ogg", size_t(i + 1) * 700);
    StartWindow();
    Click(Browser().addAllButton);
    ASSERT_EQ(form_->List().count(), count);
  }
  // As the window adds it from its folder: joined with the system's separator.
  std::string Track(int i) { return os::JoinPath(Folder(), "track" + std::to_string(i) + ".ogg"); }
};

TEST_F(WindowListTest, ClicksSelectOneRowARangeOrSeveral) {
  StartWithFiles(5);
  List().ClickRow(1, ClickKind::alone);
  List().ClickRow(3, ClickKind::range);
  EXPECT_EQ(List().SelectedRows(), (Rows{1, 2, 3}));
  List().ClickRow(2, ClickKind::toggle);
  EXPECT_EQ(List().SelectedRows(), (Rows{1, 3}));
  List().ClickRow(4, ClickKind::alone);
  EXPECT_EQ(List().SelectedRows(), (Rows{4}));
}

TEST_F(WindowListTest, TheNewestEntryIsScrolledIntoView) {
  StartWithFiles(30);  // three times what the list shows at once
  EXPECT_TRUE(List().RowShown(29));
  EXPECT_FALSE(List().RowShown(0));
  // Changes in place leave the list where it is.
  List().ClickRow(29, ClickKind::alone);
  Click(form_->clearImageButton);
  Click(Browser().addAllButton);
  EXPECT_TRUE(List().RowShown(29));
  // A line wider than the list: the horizontal scroll bar it brings covers no line shown.
  const std::string longName = std::string(100, 'n') + ".ogg";
  MakeFile(longName, 700);
  List().DropPaths({InFolder(longName)});
  ASSERT_EQ(form_->List().count(), 31);
  EXPECT_TRUE(List().ScrollsSideways());
  EXPECT_TRUE(List().RowShown(30));
  // Shown anew, the lines are measured anew: the bar goes and comes back.
  List().ClickRow(30, ClickKind::alone);
  List().PressKey(ListKey::moveUp);
  EXPECT_TRUE(List().RowShown(30));
}

TEST_F(WindowListTest, RemoveAndMoveShowTheListBuiltAfresh) {
  StartWithFiles(6);
  List().ClickRow(1, ClickKind::alone);
  List().ClickRow(3, ClickKind::toggle);
  List().PressKey(ListKey::remove);
  EXPECT_EQ(Paths(), (std::vector<std::string>{Track(0), Track(2), Track(4), Track(5)}));
  EXPECT_EQ(List().SelectedRows(), (Rows{1}));
  ExpectAsBuiltAfresh();

  List().ClickRow(2, ClickKind::alone);
  List().ClickRow(3, ClickKind::range);
  List().PressKey(ListKey::moveUp);
  EXPECT_EQ(Paths(), (std::vector<std::string>{Track(0), Track(4), Track(5), Track(2)}));
  EXPECT_EQ(List().SelectedRows(), (Rows{1, 2}));
  form_->moveUpItem->Click();  // the context menu does the same
  EXPECT_EQ(Paths(), (std::vector<std::string>{Track(4), Track(5), Track(0), Track(2)}));
  form_->moveDownItem->Click();
  List().PressKey(ListKey::moveDown);
  EXPECT_EQ(Paths(), (std::vector<std::string>{Track(0), Track(2), Track(4), Track(5)}));
  EXPECT_EQ(List().Line(0), Track(0) + " --> will be TRACK001.OGG");
  ExpectAsBuiltAfresh();

  List().ClickRow(3, ClickKind::alone);
  form_->removeItem->Click();
  EXPECT_EQ(Paths(), (std::vector<std::string>{Track(0), Track(2), Track(4)}));
  EXPECT_EQ(List().SelectedRows(), (Rows{2}));
  ExpectAsBuiltAfresh();
}

TEST_F(WindowListTest, DraggedRowsMoveTogether) {
  StartWithFiles(5);
  List().ClickRow(3, ClickKind::alone);
  List().ClickRow(4, ClickKind::toggle);
  List().DragSelectedRowsTo(1);
  EXPECT_EQ(Paths(), (std::vector<std::string>{Track(0), Track(3), Track(4), Track(1), Track(2)}));
  EXPECT_EQ(List().SelectedRows(), (Rows{1, 2}));
  EXPECT_EQ(List().Line(1), Track(3) + " --> will be TRACK002.OGG");
  ExpectAsBuiltAfresh();
}

TEST_F(WindowListTest, DroppedFolderAddsItsFilesAsAddAllDoes) {
  MakeFolder("music");
  MakeFile("music/b.ogg", 1000);
  MakeFile("music/A.ogg", 2000);
  MakeFile("music/.hidden", 10);
  MakeFile("single.ogg", 10);
  StartWindow();
  List().DropPaths({Folder() + "/single.ogg", Folder() + "/music"});
  EXPECT_EQ(Paths(), (std::vector<std::string>{Folder() + "/single.ogg",
                                               os::JoinPath(Folder() + "/music", "A.ogg"),
                                               os::JoinPath(Folder() + "/music", "b.ogg")}));
  EXPECT_EQ(Title(), "Image Generator");
  EXPECT_EQ(List().Count(), 3);
}

TEST_F(WindowListTest, SavedListOpensToTheSameSettingsAndFiles) {
  StartWithFiles(3);
  Click(Firmware().spiPlayerBoot);
  Click(Device().forceFatStart);
  List().ClickRow(2, ClickKind::alone);
  List().DragSelectedRowsTo(0);
  const Shown saved = Snapshot();
  const std::string list = os::JoinPath(Folder(), "player.txt");  // as the dialog gives it
  dialogs_.saveAnswers.push_back(list);
  Click(form_->saveListItem);
  EXPECT_EQ(dialogs_.saveAsked.back().filter, "Image List|*.txt");

  // Another device and no files; opening the list brings both back.
  Click(Device().nandMemory);
  Choose(Device().sizeChoice, 20);
  Click(Firmware().noBootCode);
  Click(form_->clearImageButton);
  dialogs_.openAnswers.push_back(list);
  Click(form_->openListItem);
  EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  EXPECT_TRUE(Checked(Device().spiMemory));
  EXPECT_TRUE(Checked(Firmware().spiPlayerBoot));
  EXPECT_TRUE(Checked(Device().forceFatStart));
  EXPECT_FALSE(Enabled(Device().pageSizeChoice));
  EXPECT_EQ(ChoiceText(Device().sizeChoice), "16 MBytes");
  EXPECT_TRUE(saved == Snapshot());
  EXPECT_EQ(Paths(), (std::vector<std::string>{Track(2), Track(0), Track(1)}));
}

// The Explorer's "Open with" starts the window with a list file's name: it opens as from the
// menu, and a list that cannot be read is an error box over the window, which stays as it was.
TEST_F(WindowListTest, AListGivenAtTheStartOpens) {
  StartWithFiles(2);
  Click(Firmware().spiPlayerBoot);
  const Shown saved = Snapshot();
  const std::string list = Folder() + "/player.txt";
  dialogs_.saveAnswers.push_back(list);
  Click(form_->saveListItem);
  Click(Firmware().noBootCode);
  Click(form_->clearImageButton);

  form_->OpenFile(list);
  EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  EXPECT_TRUE(Checked(Firmware().spiPlayerBoot));
  EXPECT_TRUE(saved == Snapshot());

  const std::string missing = Folder() + "/missing.txt";
  form_->OpenFile(missing);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_NE(dialogs_.shown[0].text.find(missing), std::string::npos) << dialogs_.shown[0].text;
  EXPECT_TRUE(saved == Snapshot());
}

TEST_F(WindowListTest, BadListChangesNothing) {
  StartWithFiles(2);
  const Shown before = Snapshot();
  const std::string list = Folder() + "/bad.txt";
  std::ofstream(list) << "size = 16M\ntrack0.ogg\nmissing.ogg\n";
  dialogs_.openAnswers.push_back(list);
  Click(form_->openListItem);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].text, list + ":3: File not found: " + Folder() + "/missing.ogg");
  EXPECT_TRUE(before == Snapshot());
  EXPECT_EQ(ChoiceText(Device().sizeChoice), "512 MBytes");
  EXPECT_EQ(Title(), "Image Generator");
}

}  // namespace
}  // namespace imagegen::ui
