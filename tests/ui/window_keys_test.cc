// The window from the keyboard: the menu items' keys, the access keys of the buttons and boxes,
// and F1's window of keys and steps.
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

// The File menu's last item as the system's programs have it.
#ifdef _WIN32
const MenuText kQuitText{"Exit", 'x'};
constexpr char kQuitKeys[] = "Alt+F4";
#else
const MenuText kQuitText{"Quit", 'Q'};
constexpr char kQuitKeys[] = "Ctrl+Q";
#endif

TEST_F(WindowTest, MenuItemsCarryTheirKeysAndTheContextMenuShowsTheListsKeys) {
  MainWindow& form = StartWindow();
  const std::vector<std::pair<MenuItem*, std::string>> keys = {
      {form.openListItem, "Ctrl+O"},   {form.saveListItem, "Ctrl+S"},
      {form.writeImageItem, "Ctrl+W"}, {form.quitItem, kQuitKeys},
      {form.undoItem, "Ctrl+Z"},       {form.keysItem, "F1"},
      {form.removeItem, "Del"},        {form.moveUpItem, "Ctrl+Up"},
      {form.moveDownItem, "Ctrl+Down"}};
  for (const auto& [item, shortcut] : keys) EXPECT_EQ(item->Shortcut(), shortcut) << item->Name();
  EXPECT_EQ(form.quitItem->Text().text, kQuitText.text);
  EXPECT_EQ(form.quitItem->Text().accessKey, kQuitText.accessKey);
  EXPECT_EQ(form.cancelWriteItem->Shortcut(), "Esc");
  EXPECT_EQ(Browser().addAllButton->AccessKey(), 'A');
  EXPECT_EQ(form_->clearImageButton->AccessKey(), 'C');
  EXPECT_EQ(Writer().writeImageButton->AccessKey(), 'W');
  EXPECT_EQ(Firmware().firmwareBox->AccessKey(), 'o');
  EXPECT_EQ(Device().deviceBox->AccessKey(), 'S');
}

TEST_F(WindowTest, TheWriteItemWritesAsTheButtonDoes) {
  MakeFile("a.ogg", 1000);
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(form_->writeImageItem);
  EXPECT_TRUE(Exists(InFolder("out.img_with_spare.img")));
  EXPECT_EQ(form_->List().count(), 0);
}

TEST_F(WindowTest, F1ShowsTheKeysAndTheSteps) {
  StartWindow();
  Click(form_->keysItem);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].caption, "Keys and Steps");
  for (const std::string key : {"Ctrl+O", "Ctrl+S", "Ctrl+W", "Escape", "F1", "Alt+A"})
    EXPECT_NE(dialogs_.shown[0].text.find(key), std::string::npos) << key;
  // The steps name the menu items a newcomer needs besides the buttons, as the menu names them.
  for (const MenuItem* item : {form_->firmwareFolderItem, form_->addAndConvertItem})
    EXPECT_NE(dialogs_.shown[0].text.find("File > " + item->Text().text), std::string::npos)
        << item->Text().text;
  EXPECT_NE(dialogs_.shown[0].text.find(kQuitKeys + std::string("  ") + kQuitText.text),
            std::string::npos);
}

}  // namespace
}  // namespace imagegen::ui
