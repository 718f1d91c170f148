/*
 * Keeps the recent list files as one remembered setting, read afresh and written back whole on
 * each change, with paths compared through os::ComparablePath rather than letter by letter.
 */
#include "ui/recent_lists.h"

#include <algorithm>

#include "model/user_settings.h"
#include "os/directory.h"

namespace imagegen::ui {

namespace {

// Two spellings of one list file: on Windows a list saved as LIST.TXT and opened as list.txt is
// one file, and shows once.
bool SameFile(const std::string& a, const std::string& b) {
  return os::ComparablePath(a) == os::ComparablePath(b);
}

std::vector<std::string> Without(std::vector<std::string> lists, const std::string& path) {
  lists.erase(std::remove_if(lists.begin(), lists.end(),
                             [&](const std::string& kept) { return SameFile(kept, path); }),
              lists.end());
  return lists;
}

}  // namespace

// Tidies the stored values while reading: empty ones, repeats of an earlier path and those past
// the tenth are skipped, so the first, newest spelling of a file stays.
std::vector<std::string> RecentLists() {
  std::vector<std::string> lists;
  for (const std::string& path : RememberedValues(kRecentListsSetting))
    if (!path.empty() && lists.size() < size_t(kRecentListCount) &&
        std::none_of(lists.begin(), lists.end(),
                     [&](const std::string& kept) { return SameFile(kept, path); }))
      lists.push_back(path);
  return lists;
}

// Removing before inserting moves a known path to the front: with a, b, c stored, keeping b gives
// b, a, c.
void KeepRecentList(const std::string& path) {
  std::vector<std::string> lists = Without(RecentLists(), path);
  lists.insert(lists.begin(), path);
  if (lists.size() > size_t(kRecentListCount)) lists.resize(size_t(kRecentListCount));
  RememberValues(kRecentListsSetting, lists);
}

void ForgetRecentList(const std::string& path) {
  RememberValues(kRecentListsSetting, Without(RecentLists(), path));
}

}  // namespace imagegen::ui
