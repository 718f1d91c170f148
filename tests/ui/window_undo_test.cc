// Ctrl+Z brings the image list back as it was before its last remove, move or clear; Clear
// Image and Quit ask first when more than ten entries would be lost.
#include <functional>
#include <optional>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

class WindowUndoTest : public WindowTest {
 protected:
  std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (int i = 0; i < form_->List().count(); ++i) lines.push_back(form_->List().Line(i));
    return lines;
  }
  void StartWithFiles(int count) {
    for (int i = 0; i < count; ++i) MakeFile(std::to_string(100 + i) + ".ogg", 600);
    StartWindow();
    dialogs_.yesNoAfterwards.reset();
    Click(Browser().addAllButton);
    ASSERT_EQ(form_->List().count(), count);
  }
};

TEST_F(WindowUndoTest, UndoBringsBackARemoveAMoveAndAClear) {
  StartWithFiles(3);
  const std::vector<std::string> start = Lines();
  ListBox& list = *form_->imageListBox;
  const std::vector<std::function<void()>> changes = {
      [&] {
        list.SelectRows({0, 2});
        list.PressKey(ListKey::remove);
      },
      [&] {
        list.SelectRows({2});
        list.PressKey(ListKey::moveUp);
      },
      [&] {
        list.SelectRows({0});
        list.DragSelectedRowsTo(3);
      },
      [&] { Click(form_->clearImageButton); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    ASSERT_NE(Lines(), start) << "change " << i;
    Click(form_->undoItem);
    EXPECT_EQ(Lines(), start) << "change " << i;
    EXPECT_EQ(list.Count(), 3) << "change " << i;
  }
  Click(form_->undoItem);  // nothing more to undo
  EXPECT_EQ(Lines(), start);
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(WindowUndoTest, ClearAndQuitAskBeforeLosingMoreThanTenEntries) {
  StartWithFiles(11);
  dialogs_.yesNoAnswers = {false};
  Click(form_->clearImageButton);
  EXPECT_EQ(form_->List().count(), 11);
  dialogs_.choiceAnswers = {"Cancel"};
  Click(form_->quitItem);
  EXPECT_EQ(form_->List().count(), 11);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].text, "Clear the image list of 11 files?");
  ASSERT_EQ(dialogs_.choicesAsked.size(), 1u);
  EXPECT_EQ(dialogs_.choicesAsked[0].text, "Save the image list of 11 files before closing?");

  dialogs_.yesNoAnswers = {true};
  Click(form_->clearImageButton);
  EXPECT_EQ(form_->List().count(), 0);
  Click(form_->undoItem);
  EXPECT_EQ(form_->List().count(), 11);
}

// Quitting or closing the window with a list changed since it was last saved offers to save it:
// Save (then closes once saved), Don't Save, Cancel. A saved or empty list closes at once.
TEST_F(WindowUndoTest, ClosingWithAChangedUnsavedListOffersToSaveIt) {
  StartWithFiles(2);
  Window& window = form_->PlatformWindow();
  const struct {
    const char* answer;
    std::optional<std::string> savedAs;  // the save dialog's answer
    bool closes;
  } cases[] = {
      {"Cancel", {}, false},
      {"Save", std::nullopt, false},  // the save dialog cancelled
      {"Save", InFolder("kept.txt"), true},
      {"Don't Save", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.answer) + (c.savedAs ? " as " + *c.savedAs : ""));
    window.Show();
    dialogs_.choicesAsked.clear();
    dialogs_.choiceAnswers = {c.answer};
    if (std::string(c.answer) == "Save") dialogs_.saveAnswers = {c.savedAs};
    window.CloseByUser();
    ASSERT_EQ(dialogs_.choicesAsked.size(), 1u);
    EXPECT_EQ(dialogs_.choicesAsked[0].text, "Save the image list of 2 files before closing?");
    EXPECT_EQ(dialogs_.choicesAsked[0].answers,
              (std::vector<std::string>{"Save", "Don't Save", "Cancel"}));
    EXPECT_EQ(window.Visible(), !c.closes);
    if (c.savedAs) {
      EXPECT_TRUE(Exists(*c.savedAs));
      // Saved and unchanged: closing asks nothing.
      window.Show();
      Click(form_->quitItem);
      EXPECT_EQ(dialogs_.choicesAsked.size(), 1u);
      EXPECT_FALSE(window.Visible());
      // Changed again: asked again.
      form_->imageListBox->SelectRows({0});
      form_->imageListBox->PressKey(ListKey::moveDown);
    }
  }
}

}  // namespace
}  // namespace imagegen::ui
