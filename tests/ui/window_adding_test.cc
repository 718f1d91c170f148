// Adding from the file list: several chosen files at once, in the list's order, and the question
// for a file that the image list holds already.
#include "os/directory.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

using Names = std::vector<std::string>;

class WindowAddingTest : public WindowTest {
 protected:
  FileListBox& Files() { return *Browser().fileList; }
  // The source paths of the image list, in order.
  Names ListedPaths() {
    Names paths;
    for (int i = 0; i < form_->List().count(); ++i) paths.emplace_back(form_->List().entry(i).path);
    return paths;
  }
  // The path of a file of the test's folder as the image list holds it.
  std::string Listed(const std::string& name) {
    return os::JoinPath(TestPlatform().LocalPath(Files().Directory()), name);
  }
};

TEST_F(WindowAddingTest, ClicksWithShiftAndCtrlChooseWhatAddTakesInTheListsOrder) {
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 600);
  StartWindow();
  // d alone, then Shift back to b: b, c and d; Ctrl takes c out again.
  Files().ClickRow(3, ClickKind::alone);
  Files().ClickRow(1, ClickKind::range);
  EXPECT_EQ(Files().ChosenRows(), (std::vector<int>{1, 2, 3}));
  Files().ClickRow(2, ClickKind::toggle);
  ASSERT_EQ(Files().ChosenRows(), (std::vector<int>{1, 3}));

  Click(Browser().addButton);
  EXPECT_EQ(ListedPaths(), (Names{Listed("b.ogg"), Listed("d.ogg")}));
  EXPECT_EQ(form_->List().entry(1).sectors, 2);
  EXPECT_EQ(Title(), "Image Generator");
  EXPECT_TRUE(dialogs_.choicesAsked.empty());
}

TEST_F(WindowAddingTest, CtrlAThenEnterAddsEveryFileAndKeepsThemChosen) {
  for (const char* name : {"B.ogg", "a.ogg", "c.ogg"}) MakeFile(name, 1);
  StartWindow();
  Files().PressKey(BrowseKey::selectAll);
  Files().PressKey(BrowseKey::open);
  EXPECT_EQ(ListedPaths(), (Names{Listed("a.ogg"), Listed("B.ogg"), Listed("c.ogg")}));
  EXPECT_EQ(Files().ChosenRows(), (std::vector<int>{0, 1, 2}));
  // One file chosen adds as a double click does, without a title of counts.
  Files().ClickRow(1, ClickKind::alone);
  TestPlatform().SetTitle("unchanged");
  dialogs_.choiceAnswers = {"Add"};
  Files().PressKey(BrowseKey::open);
  EXPECT_EQ(ListedPaths().back(), InFolder("B.ogg"));
  EXPECT_EQ(Title(), "unchanged");
}

TEST_F(WindowAddingTest, RefusedFileStopsTheRunAfterTheFilesBeforeIt) {
  // 64 KB with 512-byte blocks: 93 free sectors; each file takes 40.
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 40 * 512);
  StartWindow();
  Device().blockSizeChoice->SetItemIndex(0);
  Choose(Device().sizeChoice, 7);
  Files().ClickRow(0, ClickKind::alone);
  Files().ClickRow(3, ClickKind::range);
  Click(Browser().addButton);
  EXPECT_EQ(ListedPaths(), (Names{Listed("a.ogg"), Listed("b.ogg")}));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text,
            "Not enough space on device\rc.ogg was not added, nor the file after it; 2 files "
            "before it were added.");
  EXPECT_EQ(Title(), "1 - Image Generator");
}

TEST_F(WindowAddingTest, FilesListedAlreadyAreAskedAboutOnce) {
  struct Case {
    const char* name;
    std::deque<std::string> answers;
    Names added;  // after a.ogg and c.ogg, which the list holds
  };
  const Case cases[] = {
      {"each", {"Add", "Skip"}, {"a.ogg", "b.ogg", "d.ogg"}},
      {"add all", {"Add All Duplicates"}, {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}},
      {"skip all", {"Skip All"}, {"b.ogg", "d.ogg"}},
  };
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 1);
  StartWindow();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Click(form_->clearImageButton);
    DoubleClickFile("a.ogg");
    DoubleClickFile("c.ogg");
    dialogs_.choicesAsked.clear();
    dialogs_.choiceAnswers = test.answers;
    Click(Browser().addAllButton);
    // A double click adds the file list's path, Add All joins the folder and the name.
    Names expected{InFolder("a.ogg"), InFolder("c.ogg")};
    for (const std::string& added : test.added) expected.push_back(Listed(added));
    EXPECT_EQ(ListedPaths(), expected);
    // Asked before any file is added, and no more once an answer for all is given.
    ASSERT_EQ(dialogs_.choicesAsked.size(), test.answers.size());
    EXPECT_EQ(dialogs_.choicesAsked[0].text,
              TestPlatform().ShownPath(Listed("a.ogg")) +
                  " is already on the image list (1 of 2 files listed already). Add it again?");
    EXPECT_EQ(dialogs_.choicesAsked[0].answers,
              (Names{"Add", "Skip", "Add All Duplicates", "Skip All"}));
  }
}

TEST_F(WindowAddingTest, OneFileListedAlreadyIsAddedOrSkipped) {
  MakeFile("a.ogg", 1);
  MakeFile("b.ogg", 1);
  StartWindow();
  DoubleClickFile("a.ogg");
  dialogs_.choiceAnswers = {"Skip"};
  DoubleClickFile("a.ogg");
  ASSERT_EQ(dialogs_.choicesAsked.size(), 1u);
  EXPECT_EQ(dialogs_.choicesAsked[0].text,
            InFolder("a.ogg") + " is already on the image list. Add it again?");
  EXPECT_EQ(dialogs_.choicesAsked[0].answers, (Names{"Add", "Skip"}));
  EXPECT_EQ(form_->List().count(), 1);

  // The file added by a double click is the one Add All finds, whatever the separators.
  dialogs_.choiceAnswers = {"Add"};
  Click(Browser().addAllButton);
  EXPECT_EQ(dialogs_.choicesAsked.size(), 2u);
  EXPECT_EQ(dialogs_.choicesAsked[1].answers, (Names{"Add", "Skip"}));
  EXPECT_EQ(form_->List().count(), 3);
  EXPECT_EQ(form_->List().entry(1).path, Listed("a.ogg"));
}

// Dropped on the image list, a file listed already and a folder holding another are asked about
// as Add All asks.
TEST_F(WindowAddingTest, DroppedFilesListedAlreadyAreAskedAboutToo) {
  MakeFolder("music");
  MakeFile("music/a.ogg", 1);
  MakeFile("music/b.ogg", 1);
  MakeFile("single.ogg", 1);
  MakeFile("new.ogg", 1);
  StartWindow();
  auto& list = *form_->imageListBox;
  list.DropPaths({InFolder("single.ogg"), InFolder("music")});
  ASSERT_EQ(form_->List().count(), 3);
  dialogs_.choiceAnswers = {"Skip All"};
  list.DropPaths({InFolder("music"), InFolder("single.ogg"), InFolder("new.ogg")});
  ASSERT_EQ(dialogs_.choicesAsked.size(), 1u);
  EXPECT_EQ(dialogs_.choicesAsked[0].answers,
            (Names{"Add", "Skip", "Add All Duplicates", "Skip All"}));
  ASSERT_EQ(form_->List().count(), 4);
  EXPECT_EQ(std::string(form_->List().entry(3).path), InFolder("new.ogg"));
}

}  // namespace
}  // namespace imagegen::ui
