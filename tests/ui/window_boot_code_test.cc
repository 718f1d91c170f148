// Writing with a custom boot code file that is not there.
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

class WindowBootCodeTest : public WindowTest {
 protected:
  // Starts with the program's default boot choice, whose file myplayercode.img is absent, and
  // one listed file.
  void StartWithMissingBootFile() {
    MakeFile("a.ogg", 1000);
    StartWindow();
    dialogs_.yesNoAfterwards.reset();
    Click(Browser().addAllButton);
    ASSERT_TRUE(Checked(Firmware().customBootCode));
  }
  const std::string missingMessage_ = "Can't find boot code image file: myplayercode.img";
};

TEST_F(WindowBootCodeTest, NoToTheQuestionWritesNothingAndKeepsTheList) {
  StartWithMissingBootFile();
  dialogs_.yesNoAnswers.push_back(false);
  Click(Writer().writeImageButton);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, missingMessage_);
  ASSERT_EQ(dialogs_.asked.size(), 1u);
  EXPECT_EQ(dialogs_.asked[0].text, "Write the image without boot code?");
  EXPECT_TRUE(dialogs_.saveAsked.empty());  // no image name asked for
  EXPECT_FALSE(Exists(InFolder("kt5428.img")));
  EXPECT_EQ(form_->List().count(), 1);
}

TEST_F(WindowBootCodeTest, YesWritesTheImageAndTheMessageShowsOnce) {
  StartWithMissingBootFile();
  dialogs_.yesNoAnswers = {true, true};  // without boot code; and the file that will not play
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, missingMessage_);
  EXPECT_TRUE(Exists(InFolder("out.img")));
  EXPECT_TRUE(Exists(InFolder("out.img_with_spare.img")));
}

TEST_F(WindowBootCodeTest, APresentBootFileOrNoBootCodeAsksNothing) {
  MakeFile("myplayercode.img", 100);
  StartWithMissingBootFile();
  dialogs_.yesNoAfterwards = true;  // the files that will not play
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  for (const auto& question : dialogs_.asked)
    EXPECT_NE(question.text, "Write the image without boot code?");
  EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  EXPECT_TRUE(Exists(InFolder("out.img")));
}

}  // namespace
}  // namespace imagegen::ui
