/*
 * Saves the window's list to a text file, opens such files, and keeps the Recent Lists menu in
 * step with both. Opening reads the file, fills a local list and hands it to the window only at
 * the end, so a failure on the way leaves the window's list alone. A successful save or open ends
 * in KeepSaved, which renews the menu and the state that ChangedSinceSaved compares with.
 * CreateRecentMenus must run before ConnectEvents, which uses the items it makes.
 */
#include "ui/image_list_files.h"

#include "model/device_layout.h"
#include "model/image_list_file.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "output/text_file.h"
#include "ui/progress_texts.h"
#include "ui/remembered_folders.h"

namespace imagegen::ui {

ImageListFiles::ImageListFiles(const WindowServices& services, Neighbours& neighbours)
    : services_(services), neighbours_(neighbours) {
  listSaveDialog.fileName = "image-list.txt";
  listSaveDialog.filter = listOpenDialog.filter = "Image List|*.txt";
}

void ImageListFiles::CreateRecentMenus(Menu& fileMenu) {
  recentListsMenu = &fileMenu.AddSubmenu("RecentLists1", {"Recent Lists", 'R'});
  for (int i = 0; i < kRecentListCount; ++i)
    recentListItems[i] = &recentListsMenu->AddItem("RecentList" + std::to_string(i + 1), {});
  ShowRecentLists();
}

void ImageListFiles::ConnectEvents(MenuItem& openItem, MenuItem& saveItem) {
  openItem.OnClick = services_.Handler(*this, &ImageListFiles::OpenImageListClick);
  saveItem.OnClick = services_.Handler(*this, &ImageListFiles::SaveImageListClick);
  // The index is captured by value, so each item keeps its own place; which list that means is
  // looked up at the click.
  for (int i = 0; i < kRecentListCount; ++i)
    recentListItems[i]->OnClick = [this, i] {
      services_.Handler(*this, &ImageListFiles::RecentListClick)(i);
    };
}

void ImageListFiles::SaveImageListClick() {
  if (!AskInRememberedFolder(listSaveDialog, services_.dialogs, kListFolderSetting)) return;
  DeviceSettings settings = neighbours_.CurrentSettings();
  // A relative boot file is found in the current folder when an image is written; the list
  // takes relative names from its own folder, so it keeps the full name.
  const Platform& platform = services_.platform;
  // With /home/me as the current folder, "boot.img" is saved from /home/me/boot.img. Only this
  // copy of the settings changes, not the window's, and an empty name stays empty.
  if (!settings.bootFileName.empty() && !IsAbsolutePath(settings.bootFileName))
    settings.bootFileName =
        os::JoinPath(platform.LocalPath(platform.CurrentDirectory()), settings.bootFileName);
  SaveTextFile(listSaveDialog.fileName,
               ImageListText(settings, neighbours_.List(), listSaveDialog.fileName));
  KeepSaved(listSaveDialog.fileName);
}

void ImageListFiles::OpenImageListClick() {
  if (AskInRememberedFolder(listOpenDialog, services_.dialogs, kListFolderSetting))
    OpenImageList(listOpenDialog.fileName);
}

void ImageListFiles::OpenImageList(const std::string& path) {
  // The list is built aside and takes the window's place only when all of it is good: a bad
  // list changes nothing.
  const ImageListFile file = ReadImageListFile(path);
  ImageList list;
  DeviceLayout layout;
  // The layout is worked out for the still empty list first, so that the files are added to a
  // layout made with the file's own settings.
  imagegen::RecalcLayout(file.settings, list, layout);
  // The title counts the files as they are added; the displays follow the list once it is
  // loaded.
  struct CountingInTitle : ProgressSink {
    explicit CountingInTitle(Platform& platform) : platform(platform) {}
    void Progress(ProgressPhase, int64_t done, int64_t) override {
      SetAddingTitle(title, done);
      platform.SetTitle(title);
    }
    Platform& platform;
    std::string title;
  } counting(services_.platform);
  try {
    AddListedFiles(file, list, layout, counting);
    services_.platform.SetTitle(kApplicationTitle);
  } catch (...) {
    // The title is put back on failure too; the rethrow then skips TakeOpenedList and KeepSaved.
    services_.platform.SetTitle(kApplicationTitle);
    throw;
  }
  // The window takes the list before KeepSaved, because the saved state is judged by the list the
  // window holds.
  neighbours_.TakeOpenedList(file.settings, list);
  KeepSaved(path);
}

// "1 /home/me/lists/party.txt": the number, 1 to 9 and then 0, is the item's key.
void ImageListFiles::ShowRecentLists() {
  const std::vector<std::string> lists = RecentLists();
  for (int i = 0; i < kRecentListCount; ++i) {
    const bool kept = i < int(lists.size());
    if (kept) {
      // For i = 9 the number is "10", whose last character gives the key 0.
      const std::string number = std::to_string(i + 1);
      recentListItems[i]->SetText(
          {number + " " + services_.platform.ShownPath(lists[size_t(i)]), number.back()});
    }
    recentListItems[i]->SetVisible(kept);
  }
  recentListsMenu->SetEnabled(!lists.empty());
}

void ImageListFiles::KeepSaved(const std::string& path) {
  KeepRecentList(path);
  ShowRecentLists();
  TakeListAsSaved();
}

void ImageListFiles::RecentListClick(int index) {
  const std::vector<std::string> lists = RecentLists();
  // The lists are read anew at the click, so the index may lie past their end by now.
  if (index >= int(lists.size())) return;
  const std::string path = lists[size_t(index)];
  if (!FileExists(path)) {
    ForgetRecentList(path);
    ShowRecentLists();
    services_.ShowMessage("The image list file " + services_.platform.ShownPath(path) +
                          " no longer exists, so it is taken off Recent Lists.");
    return;
  }
  OpenImageList(path);
}

bool ImageListFiles::ChangedSinceSaved() const {
  // An empty list never counts as changed. Otherwise the lines are compared in order, so moving a
  // file counts as a change, while the device settings are not compared themselves.
  return neighbours_.List().count() > 0 && ListedLines() != savedLines_;
}

std::vector<std::string> ImageListFiles::ListedLines() const {
  const ImageList& list = neighbours_.List();
  std::vector<std::string> lines;
  lines.reserve(size_t(list.count()));
  for (int i = 0; i < list.count(); ++i) lines.push_back(list.Line(i));
  return lines;
}

}  // namespace imagegen::ui
