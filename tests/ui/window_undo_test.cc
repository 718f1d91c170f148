// Ctrl+Z brings the image list back as it was before its last remove, move or clear; Clear
// Image and Quit ask first when more than ten entries would be lost.
#include <functional>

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
    Click("AddAll");
    ASSERT_EQ(form_->List().count(), count);
  }
};

TEST_F(WindowUndoTest, UndoBringsBackARemoveAMoveAndAClear) {
  StartWithFiles(3);
  const std::vector<std::string> start = Lines();
  ListBox& list = Find<ListBox>("ListBox1");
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
      [&] { Click("ClearImage"); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    ASSERT_NE(Lines(), start) << "change " << i;
    ChooseMenu("Undo1");
    EXPECT_EQ(Lines(), start) << "change " << i;
    EXPECT_EQ(list.Count(), 3) << "change " << i;
  }
  ChooseMenu("Undo1");  // nothing more to undo
  EXPECT_EQ(Lines(), start);
  EXPECT_TRUE(dialogs_.asked.empty());
}

TEST_F(WindowUndoTest, ClearAndQuitAskBeforeLosingMoreThanTenEntries) {
  StartWithFiles(11);
  dialogs_.yesNoAnswers = {false, false};
  Click("ClearImage");
  EXPECT_EQ(form_->List().count(), 11);
  ChooseMenu("Quit1");
  EXPECT_EQ(form_->List().count(), 11);
  ASSERT_EQ(dialogs_.asked.size(), 2u);
  EXPECT_EQ(dialogs_.asked[0].text, "Clear the image list of 11 files?");
  EXPECT_EQ(dialogs_.asked[1].text, "Quit and lose the image list of 11 files?");

  dialogs_.yesNoAnswers = {true};
  Click("ClearImage");
  EXPECT_EQ(form_->List().count(), 0);
  ChooseMenu("Undo1");
  EXPECT_EQ(form_->List().count(), 11);
}

}  // namespace
}  // namespace imagegen::ui
