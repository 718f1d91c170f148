// File > Recent Lists, the list files saved or opened last.

#include "model/source_file.h"
#include "model/user_settings.h"
#include "ui/main_window.h"
#include "ui/recent_lists.h"

namespace imagegen::ui {

// Makes the submenu's kRecentListCount items once and without text; ShowRecentLists then fills or
// hides them, so it must run after the loop has set every pointer.
void MainWindow::CreateRecentMenus(Menu& fileMenu) {
  recentListsMenu = &fileMenu.AddSubmenu("RecentLists1", {"Recent Lists", 'R'});
  for (int i = 0; i < kRecentListCount; ++i)
    recentListItems[i] = &recentListsMenu->AddItem("RecentList" + std::to_string(i + 1), {});
  lastFolderItem = &fileMenu.AddItem("GoToLastFolder1", {"Go to Last Folder", 'G'});
  ShowRecentLists();
  browser_->OfferLastFolder(*lastFolderItem);
}

// "1 /home/me/lists/party.txt": the number, 1 to 9 and then 0, is the item's key.
void MainWindow::ShowRecentLists() {
  const std::vector<std::string> lists = RecentLists();
  for (int i = 0; i < kRecentListCount; ++i) {
    const bool kept = i < int(lists.size());
    if (kept) {
      const std::string number = std::to_string(i + 1);
      // The key is the number's last digit: i = 9 gives "10" and so the key 0.
      recentListItems[i]->SetText(
          {number + " " + platform_.ShownPath(lists[size_t(i)]), number.back()});
    }
    // With three lists kept, items 0 to 2 show and the rest are hidden.
    recentListItems[i]->SetVisible(kept);
  }
  recentListsMenu->SetEnabled(!lists.empty());
}

void MainWindow::KeepRecentListShown(const std::string& path) {
  // Kept first, because ShowRecentLists reads the lists again.
  KeepRecentList(path);
  ShowRecentLists();
}

void MainWindow::RecentListClick(int index) {
  const std::vector<std::string> lists = RecentLists();
  // The lists are read afresh at the click, so an index past their end does nothing.
  if (index >= int(lists.size())) return;
  const std::string path = lists[size_t(index)];
  if (!FileExists(path)) {
    // Forgotten and shown before the message, so the menu has already dropped the entry while the
    // message is up.
    ForgetRecentList(path);
    ShowRecentLists();
    ShowMessage("The image list file " + platform_.ShownPath(path) +
                " no longer exists, so it is taken off Recent Lists.");
    return;
  }
  OpenImageList(path);
}

}  // namespace imagegen::ui
