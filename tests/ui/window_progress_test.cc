// The progress bar beside the bold line while long work runs.
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

class WindowProgressTest : public WindowTest {
 protected:
  // Whether the bar showed at each paint while the action ran.
  struct Seen {
    std::vector<bool> showing;
  };
  template <class Action>
  Seen WhilePainting(Action action) {
    Seen seen;
    ProgressBar& bar = *Browser().progressBar;
    form_->PlatformWindow().OnPainted = [&] { seen.showing.push_back(bar.Showing()); };
    action();
    form_->PlatformWindow().OnPainted = nullptr;
    return seen;
  }
};

TEST_F(WindowProgressTest, TheBarShowsWhileAnImageIsWrittenAndHidesAfterwards) {
  MakeFile("a.ogg", 2'000'000);
  MakeFile("b.ogg", 1'000);
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  EXPECT_FALSE(Browser().progressBar->Showing());
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  const Seen seen = WhilePainting([&] { Click(Writer().writeImageButton); });
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  EXPECT_NE(std::find(seen.showing.begin(), seen.showing.end(), true), seen.showing.end());
  EXPECT_FALSE(Browser().progressBar->Showing());
  EXPECT_EQ(Browser().progressBar->Filled(), 1000);  // full when the spare copy ended
}

TEST_F(WindowProgressTest, TheBarCountsAddAllsFilesAndHidesAfterAFailure) {
  for (int i = 0; i < 40; ++i) MakeFile(std::to_string(100 + i) + ".ogg", 100);
  StartWindow();
  Click(Browser().addAllButton);
  EXPECT_EQ(form_->List().count(), 40);
  EXPECT_EQ(Browser().progressBar->Filled(), 1000);  // fed one step for each file
  EXPECT_FALSE(Browser().progressBar->Showing());

  dialogs_.saveAnswers.push_back(InFolder("missing/deeper/out.img"));
  Click(Writer().writeImageButton);
  ASSERT_FALSE(dialogs_.shown.empty());
  EXPECT_FALSE(Browser().progressBar->Showing());
}

}  // namespace
}  // namespace imagegen::ui
