#include "ui/recent_lists.h"

#include <algorithm>

#include "model/user_settings.h"

namespace imagegen::ui {

std::vector<std::string> RecentLists() {
  std::vector<std::string> lists;
  for (const std::string& path : RememberedValues(kRecentListsSetting))
    if (!path.empty() && std::find(lists.begin(), lists.end(), path) == lists.end() &&
        lists.size() < size_t(kRecentListCount))
      lists.push_back(path);
  return lists;
}

void KeepRecentList(const std::string& path) {
  std::vector<std::string> lists = RecentLists();
  lists.erase(std::remove(lists.begin(), lists.end(), path), lists.end());
  lists.insert(lists.begin(), path);
  if (lists.size() > size_t(kRecentListCount)) lists.resize(size_t(kRecentListCount));
  RememberValues(kRecentListsSetting, lists);
}

void ForgetRecentList(const std::string& path) {
  std::vector<std::string> lists = RecentLists();
  lists.erase(std::remove(lists.begin(), lists.end(), path), lists.end());
  RememberValues(kRecentListsSetting, lists);
}

}  // namespace imagegen::ui
