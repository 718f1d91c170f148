// What the File menu brings back from earlier runs: the image list files saved or opened last,
// newest first, and the folder browsed last. Both are kept for the user with the dialogs'
// folders (model/user_settings.h).
#pragma once

#include <string>
#include <vector>

namespace imagegen::ui {

inline constexpr int kRecentListCount = 10;
inline constexpr char kRecentListsSetting[] = "recent-list";
inline constexpr char kLastFolderSetting[] = "last-folder";

// The list files kept, newest first, at most kRecentListCount, none twice.
std::vector<std::string> RecentLists();
// Keeps path as the newest list file, taken from its older place; the oldest of eleven goes.
void KeepRecentList(const std::string& path);
// Takes path off the list files kept.
void ForgetRecentList(const std::string& path);

}  // namespace imagegen::ui
