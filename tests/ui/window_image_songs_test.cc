// An opened image's songs decode in the background, with Cancel: the image's list takes the
// window's place once they are all decoded, and a cancelled opening leaves the list as it was.
#include <gtest/gtest.h>

#include "tests/audio_media.h"
#include "tests/test_support.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

TEST_F(WindowTest, AnOpenedImagesSongsDecodeInTheBackgroundAndCancelKeepsTheList) {
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg"})
    test::WriteFileBytes(InFolder(name), test::OggVorbisTone(2, 44100, 60.0));
  MakeFile("kept.txt", 10);
  MainWindow& form = StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);  // the three songs, and a file that is none
  dialogs_.saveAnswers.push_back(InFolder("songs.img"));
  Click(Writer().writeImageButton);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  ClickFile("kept.txt");
  Click(Browser().addButton);
  ASSERT_EQ(1, form.List().count());

  MenuItem& cancel = *form_->cancelOpeningItem;
  EXPECT_FALSE(cancel.Visible());
  dialogs_.openAnswers.push_back(InFolder("songs.img"));
  Click(form_->openImageItem);
  EXPECT_TRUE(form.DecodingImageSongs()) << "the window goes on while the songs decode";
  EXPECT_TRUE(cancel.Visible());
  EXPECT_EQ("Esc", cancel.Shortcut());
  cancel.Click();
  WaitForBackgroundWork();
  EXPECT_FALSE(cancel.Visible());
  EXPECT_EQ("Opening cancelled: the image list is as it was", Text(Browser().fileInfoLabel));
  ASSERT_EQ(1, form.List().count());
  EXPECT_EQ(InFolder("kept.txt"), std::string(form.List().entry(0).path));
  EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;

  // An image list opened meanwhile stops the opening, and stays.
  dialogs_.saveAnswers.push_back(InFolder("kept.list.txt"));
  Click(form_->saveListItem);
  dialogs_.openAnswers.push_back(InFolder("songs.img"));
  Click(form_->openImageItem);
  form.OpenFile(InFolder("kept.list.txt"));
  WaitForBackgroundWork();
  ASSERT_EQ(1, form.List().count());
  EXPECT_EQ(InFolder("kept.txt"), std::string(form.List().entry(0).path));

  // Not cancelled: the image's songs take the list's place once decoded.
  dialogs_.openAnswers.push_back(InFolder("songs.img"));
  Click(form_->openImageItem);
  WaitForBackgroundWork();
  ASSERT_EQ(4, form.List().count());
  EXPECT_TRUE(form.List().entry(0).inImage());
  EXPECT_TRUE(Text(form_->statusLine).find("Playing time: 3:00.000 (3 files)") != std::string::npos)
      << Text(form_->statusLine);
}

}  // namespace
}  // namespace imagegen::ui
