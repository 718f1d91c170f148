// The window from the keyboard: the menus' access keys and Tab through the controls.
#include <set>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

TEST(AmpersandMarkedText, MarksTheKeysFirstPlaceAndDoublesTheTextsOwnAmpersands) {
  struct Case {
    MenuText text;
    const char* marked;
  };
  // The mark goes before the first place of the key, matched with its case: 'o' in "Move Down"
  // gives "M&ove Down", not the later "D&own". An ampersand of the text itself becomes "&&", so
  // that it is not taken for a mark, and key 0 leaves the text unmarked.
  const Case cases[] = {
      {{"File", 'F'}, "&File"},
      {{"Move Up", 'U'}, "Move &Up"},
      {{"Move Down", 'o'}, "M&ove Down"},
      {{"Save & Quit", 'Q'}, "Save && &Quit"},
      {{"About", 0}, "About"},
  };
  for (const Case& c : cases) EXPECT_EQ(AmpersandMarkedText(c.text), c.marked) << c.text.text;
}

// Every menu and item has a letter of its own among its neighbours, and keeps its text.
TEST_F(WindowTest, MenusAndTheirItemsHaveAccessKeys) {
  MainWindow& form = StartWindow();
  // The set of keys starts empty at each call, so letters must differ only within one call's
  // texts: a menu and an item, or items of two menus, may share one.
  const auto expectKeys = [](const std::vector<MenuText>& texts,
                             const std::vector<std::string>& expected) {
    std::set<char> keys;
    std::vector<std::string> shown;
    for (const MenuText& text : texts) {
      shown.push_back(text.text);
      // Lowered, so that 'O' and 'o' count as the same key; the cast keeps a negative char from
      // tolower, whose behaviour is undefined for it.
      const char key = char(std::tolower(static_cast<unsigned char>(text.accessKey)));
      EXPECT_NE(key, 0) << text.text;
      EXPECT_TRUE(keys.insert(key).second) << text.text << ": its key is taken";
      std::string lower = text.text;
      for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
      EXPECT_NE(lower.find(key), std::string::npos) << text.text;
    }
    // Compared in order, so a new item needs its text at the same position in the expected list.
    EXPECT_EQ(shown, expected);
  };
  const std::vector<Menu*> menus = form.PlatformWindow().Menus();
  // Stops the test here on another count, as the next line indexes three menus.
  ASSERT_EQ(menus.size(), 3u);
  expectKeys({menus[0]->Text(), menus[1]->Text(), menus[2]->Text()}, {"File", "Edit", "Help"});
  const auto texts = [](std::initializer_list<MenuItem*> items) {
    std::vector<MenuText> all;
    for (MenuItem* item : items) all.push_back(item->Text());
    return all;
  };
  // The File menu's last item as the system's programs have it.
#ifdef _WIN32
  const char* const quit = "Exit";
#else
  const char* const quit = "Quit";
#endif
  expectKeys(texts({form.openListItem, form.saveListItem, form.writeImageItem, form.quitItem}),
             {"Open Image List...", "Save Image List...", "Write Image File...", quit});
  expectKeys(texts({form.undoItem}), {"Undo"});
  expectKeys(texts({form.keysItem, form.aboutItem}), {"Keys and Steps", "About"});
  expectKeys(texts({form.removeItem, form.moveUpItem, form.moveDownItem}),
             {"Remove from Image", "Move Up", "Move Down"});
}

TEST_F(WindowTest, TabReachesEveryRadioGroupAndTheLists) {
  MainWindow& form = StartWindow();
  std::set<std::string> reached;
  // A fixed number of presses, which must suffice to reach the controls named below; the set
  // absorbs repeats when the focus comes round again.
  for (int press = 0; press < 80; ++press) {
    form.PlatformWindow().PressTab();
    if (Control* focused = form.PlatformWindow().FocusedControl()) reached.insert(focused->Name());
  }
  // One button of a radio group is enough, as Tab may stop at just one of them.
  const auto reachedAny = [&](std::initializer_list<const char*> names) {
    for (const char* name : names)
      if (reached.count(name)) return true;
    return false;
  };
  EXPECT_TRUE(reachedAny({"emptyBoot", "bootFile", "bootRP_SPI", "bootRP_NAND"}));
  EXPECT_TRUE(reachedAny({"isNand", "isSPI"}));
  for (const char* name : {"imgfilename", "ComboBox1", "Override16k", "DirectoryListBox1",
                           "FileListBox1", "AddAll", "ListBox1", "ExportImage"})
    EXPECT_TRUE(reached.count(name)) << name;
}

}  // namespace
}  // namespace imagegen::ui
