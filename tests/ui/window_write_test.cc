// The write runs in the background: Cancel (the write button while it runs) and Escape stop it
// with nothing left under the final names, and Undo brings back the list just written.
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

class WindowWriteTest : public WindowTest {
 protected:
  std::vector<std::string> FolderNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(WindowWriteTest, CancelStopsTheWriteAndLeavesNoFileAndTheListAsItWas) {
  MakeFile("a.ogg", 3'000'000);
  MakeFile("b.ogg", 1'000);
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  const std::vector<std::string> before = FolderNames();
  const struct {
    const char* name;
    std::function<void()> cancel;
  } cancels[] = {
      {"the button", [&] { Click(Writer().writeImageButton); }},
      {"Escape", [&] { Click(form_->cancelWriteItem); }},
  };
  for (const auto& c : cancels) {
    SCOPED_TRACE(c.name);
    // The first paint of the write comes before its work starts, with Cancel shown.
    std::vector<std::string> shownWhilePainted;
    form_->PlatformWindow().OnPainted = [&] {
      shownWhilePainted.push_back(Writer().writeImageButton->Text());
      if (shownWhilePainted.size() == 1) c.cancel();
    };
    dialogs_.saveAnswers.push_back(InFolder("out.img"));
    Click(Writer().writeImageButton);
    form_->PlatformWindow().OnPainted = nullptr;
    ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
    ASSERT_FALSE(shownWhilePainted.empty());
    EXPECT_EQ(shownWhilePainted[0], "Cancel");
    EXPECT_EQ(FolderNames(), before);  // no image, report, spare copy, temporary file or lock
    EXPECT_EQ(form_->List().count(), 2);
    EXPECT_FALSE(form_->Writing());
    EXPECT_EQ(Writer().writeImageButton->Text(), "Write Image File");
    EXPECT_FALSE(form_->cancelWriteItem->Visible());
    EXPECT_EQ(Title(), "Image Generator");
    EXPECT_FALSE(Browser().progressBar->Showing());
    EXPECT_EQ(Text(Browser().fileInfoLabel), "Write cancelled: nothing was written to " +
                                                 InFolder("out.img") +
                                                 ", and the image list is as it was");
  }
  // A write after a cancelled one runs to its end.
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  EXPECT_TRUE(Exists(InFolder("out.img")));
  EXPECT_EQ(form_->List().count(), 0);
  EXPECT_EQ(form_->cancelWriteItem->Shortcut(), "Esc");
}

TEST_F(WindowWriteTest, WhileTheWriteRunsOtherCommandsAreHeld) {
  MakeFile("a.ogg", 1'000);
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  bool asked = false;
  form_->PlatformWindow().OnPainted = [&] {
    if (asked || !form_->Writing()) return;
    asked = true;
    Click(form_->clearImageButton);
    Click(form_->undoItem);
  };
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  form_->PlatformWindow().OnPainted = nullptr;
  ASSERT_TRUE(asked);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  // The list written is the list of one file, not one cleared during the write.
  EXPECT_NE(Text(form_->statusLine).find(": 1 file, 1000 bytes"), std::string::npos)
      << Text(form_->statusLine);
}

// After a write, which empties the list, Undo brings back the list just written, with the
// figures of that list at the settings shown: the same as the list added anew gives.
TEST_F(WindowWriteTest, UndoAfterAWriteBringsBackTheListWrittenWithItsFigures) {
  for (int i = 0; i < 9; ++i) MakeFile("old" + std::to_string(i) + ".ogg", 600);
  MakeFolder("new");
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  ListBox& list = *form_->imageListBox;
  list.SelectRows({0});
  list.PressKey(ListKey::remove);  // an undo step long before the write
  Click(form_->clearImageButton);
  for (int i = 0; i < 12; ++i) MakeFile("new/" + std::to_string(100 + i) + ".ogg", 5000);
  Browser().folderList->SetDirectory(InFolder("new"));
  Click(Browser().addAllButton);
  ASSERT_EQ(form_->List().count(), 12);
  const std::string written = form_->List().Line(0);
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  ASSERT_EQ(form_->List().count(), 0);
  Choose(Device().sizeChoice, 21);  // 1 GByte: the figures follow the settings shown now

  Click(form_->undoItem);
  ASSERT_EQ(form_->List().count(), 12);
  EXPECT_EQ(form_->List().Line(0), written);
  const std::string status = Text(form_->statusLine), free = Text(form_->freeSpaceLabel),
                    range = Text(form_->fatRangeLabel);
  dialogs_.yesNoAfterwards = true;
  Click(form_->clearImageButton);
  Click(Browser().addAllButton);
  EXPECT_EQ(Text(form_->statusLine), status);
  EXPECT_EQ(Text(form_->freeSpaceLabel), free);
  EXPECT_EQ(Text(form_->fatRangeLabel), range);
}

// A write's result is longer than the status line: its end stays in view, in the normal
// colour, and the whole text is the line's tooltip and what Copy Status Line copies.
TEST_F(WindowWriteTest, TheWholeResultOfAWriteCanBeReadAndCopied) {
  MakeFile("a.ogg", 1'000);
  const std::string deep =
      "a-folder-whose-name-is-long-enough-to-push-the-end-of-the-line-away/"
      "and-another-one-below-it-that-is-just-as-long-as-the-first-one";
  std::filesystem::create_directories(folder_ / deep);
  StartWindow();
  EXPECT_FALSE(Enabled(form_->statusLine));  // the version and notice of rights, pale and whole
  EXPECT_EQ(form_->statusLine->ShownText(), Text(form_->statusLine));
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  const std::string image = InFolder(deep) + "/out.img";
  dialogs_.saveAnswers.push_back(image);
  Click(Writer().writeImageButton);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  Label& status = *form_->statusLine;
  const std::string whole = status.Text();
  ASSERT_EQ(whole.rfind("Wrote ", 0), 0u) << whole;
  EXPECT_TRUE(status.Enabled());
  EXPECT_NE(status.ShownText(), whole);  // too long for the line
  EXPECT_TRUE(status.ShownText().ends_with("1 file, 1000 bytes")) << status.ShownText();
  EXPECT_EQ(status.ToolTip(), whole);
  Click(form_->copyStatusItem);
  EXPECT_EQ(TestPlatform().ClipboardText(), whole);
}

// A folder typed into the save dialog that is not there yet is offered to be made; No writes
// nothing and keeps the list.
TEST_F(WindowWriteTest, AMissingImageFolderIsOfferedToBeMade) {
  MakeFile("a.ogg", 1'000);
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  dialogs_.yesNoAfterwards.reset();
  for (const bool make : {false, true}) {
    SCOPED_TRACE(make);
    dialogs_.asked.clear();
    dialogs_.yesNoAnswers = {true, make};  // a file that will not play is written anyway
    dialogs_.saveAnswers.push_back(InFolder("new") + "/out.img");
    Click(Writer().writeImageButton);
    ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
    ASSERT_EQ(dialogs_.asked.size(), 2u);
    EXPECT_EQ(dialogs_.asked[1].text,
              "The folder " + InFolder("new") + " does not exist. Make it?");
    EXPECT_EQ(Exists(InFolder("new")), make);
    EXPECT_EQ(Exists(InFolder("new") + "/out.img"), make);
    EXPECT_EQ(form_->List().count(), make ? 0 : 1);
  }
}

// An undo step brings back what the window showed of its list: the list of an image opened
// before another keeps that image's note, not the one opened since.
TEST_F(WindowWriteTest, UndoBringsBackTheNoteOfTheImageItsListCameFrom) {
  MakeFolder("songs");
  MakeFile("songs/a.ogg", 1'000);
  MakeFile("songs/b.ogg", 2'000);
  StartWindow();
  Click(Firmware().noBootCode);
  Browser().folderList->SetDirectory(InFolder("songs"));
  for (const char* image : {"first.img", "second.img"}) {
    Click(Browser().addAllButton);
    dialogs_.saveAnswers.push_back(InFolder(image));
    Click(Writer().writeImageButton);
  }
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  dialogs_.openAnswers.push_back(InFolder("first.img"));
  Click(form_->openImageItem);
  WaitForBackgroundWork();  // the songs of an opened image decode in the background
  ASSERT_EQ(form_->List().count(), 2);
  const std::string first = Text(form_->statusLine);
  ASSERT_EQ(first.rfind("Opened " + InFolder("first.img"), 0), 0u) << first;
  form_->imageListBox->SelectRows({0});
  form_->imageListBox->PressKey(ListKey::remove);
  dialogs_.openAnswers.push_back(InFolder("second.img"));
  Click(form_->openImageItem);
  WaitForBackgroundWork();  // the songs of an opened image decode in the background
  ASSERT_EQ(Text(form_->statusLine).rfind("Opened " + InFolder("second.img"), 0), 0u);

  Click(form_->undoItem);
  EXPECT_EQ(form_->List().count(), 2);
  EXPECT_EQ(Text(form_->statusLine), first);
}

}  // namespace
}  // namespace imagegen::ui
