// File > Recent Lists and File > Go to Last Folder: what one run keeps for the next.
#include <cctype>

#include "os/directory.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

class WindowRecentTest : public WindowTest {
 protected:
  // File > Recent Lists' item of that number, from 1.
  MenuItem& RecentItem(int number) { return *ListFiles().recentListItems[number - 1]; }
  // The texts of the recent lists' items shown, in order.
  std::vector<std::string> RecentTexts() {
    std::vector<std::string> texts;
    for (int i = 1; i <= 10; ++i)
      if (MenuItem& item = RecentItem(i); item.Visible()) texts.push_back(item.Text().text);
    return texts;
  }
  // name in the folder as a user may type it again: with a doubled separator, and on Windows,
  // where letters' case does not count, in capitals.
  std::string SpeltAnotherWay(std::string name) {
#ifdef _WIN32
    for (char& c : name) c = char(std::toupper(static_cast<unsigned char>(c)));
#endif
    return InFolder("") + os::kFolderSeparator + name;
  }
  void SaveListAs(const std::string& name) {
    dialogs_.saveAnswers = {InFolder(name)};
    Click(form_->saveListItem);
  }
};

TEST_F(WindowRecentTest, ListsSavedOrOpenedShowNewestFirstTenAtMostAcrossRuns) {
  MakeFile("a.ogg", 1);
  StartWindow();
  EXPECT_TRUE(RecentTexts().empty());
  EXPECT_FALSE(ListFiles().recentListsMenu->Enabled());
  Click(Firmware().noBootCode);  // a list naming a boot code file that is not there does not open
  for (int i = 0; i < 11; ++i) SaveListAs("list" + std::to_string(i) + ".txt");
  // Opening one brings it to the top, taken from its older place, also when it is named
  // another way: in the spelling it was opened by.
  const std::string list5 = SpeltAnotherWay("list5.txt");
  dialogs_.openAnswers = {list5};
  Click(form_->openListItem);

  const std::vector<std::string> expected = {"1 " + list5,
                                             "2 " + InFolder("list10.txt"),
                                             "3 " + InFolder("list9.txt"),
                                             "4 " + InFolder("list8.txt"),
                                             "5 " + InFolder("list7.txt"),
                                             "6 " + InFolder("list6.txt"),
                                             "7 " + InFolder("list4.txt"),
                                             "8 " + InFolder("list3.txt"),
                                             "9 " + InFolder("list2.txt"),
                                             "10 " + InFolder("list1.txt")};
  EXPECT_EQ(RecentTexts(), expected);
  EXPECT_TRUE(ListFiles().recentListsMenu->Enabled());
  EXPECT_EQ(RecentItem(10).Text().accessKey, '0');

  form_.reset();
  StartWindow();
  EXPECT_EQ(RecentTexts(), expected);
}

TEST_F(WindowRecentTest, ChoosingAListOpensItAndAMissingOneIsTakenOff) {
  MakeFile("a.ogg", 1);
  MakeFile("b.ogg", 1);
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  SaveListAs("both.txt");
  SaveListAs("gone.txt");
  Click(form_->clearImageButton);
  std::filesystem::remove(InFolder("gone.txt"));

  Click(ListFiles().recentListItems[0]);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "The image list file " + InFolder("gone.txt") +
                                        " no longer exists, so it is taken off Recent Lists.");
  EXPECT_EQ(form_->List().count(), 0);
  EXPECT_EQ(RecentTexts(), (std::vector<std::string>{"1 " + InFolder("both.txt")}));

  Click(ListFiles().recentListItems[0]);
  EXPECT_EQ(form_->List().count(), 2);
  EXPECT_EQ(dialogs_.shown.size(), 1u);
}

TEST_F(WindowRecentTest, GoToLastFolderOpensTheFolderBrowsedInTheRunBefore) {
  MakeFolder("songs");
  MakeFile("songs/a.ogg", 1);
  StartWindow();
  EXPECT_FALSE(form_->lastFolderItem->Visible());
  Browser().folderList->SetDirectory(InFolder("songs"));

  // The next run starts in the working folder still, and the menu offers the songs' folder.
  form_.reset();
  std::filesystem::current_path(folder_);  // the new process's working folder
  StartWindow();
  auto& files = *Browser().fileList;
  EXPECT_EQ(files.Directory(), Folder());
  ASSERT_TRUE(form_->lastFolderItem->Visible());
  EXPECT_EQ(form_->lastFolderItem->Text().text, "Go to Last Folder: " + InFolder("songs"));
  Click(form_->lastFolderItem);
  EXPECT_EQ(files.Directory(), InFolder("songs"));
  EXPECT_EQ(files.Names(), (std::vector<std::string>{"a.ogg"}));

  // Gone while the window runs: a message, and the item goes; gone before: no item.
  form_.reset();
  std::filesystem::current_path(folder_);  // Windows removes no process's current folder
  StartWindow();
  std::filesystem::remove_all(InFolder("songs"));
  Click(form_->lastFolderItem);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "The folder " + InFolder("songs") +
                                        " no longer exists; browse to the songs with the folder "
                                        "list.");
  EXPECT_FALSE(form_->lastFolderItem->Visible());
  form_.reset();
  StartWindow();
  EXPECT_FALSE(form_->lastFolderItem->Visible());
}

}  // namespace
}  // namespace imagegen::ui
