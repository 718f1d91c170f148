// The image list's files: File > "Open Image List...", "Save Image List..." and Recent Lists, the
// list files saved or opened last. The room also knows whether the list changed since it was
// last saved or opened, for the question before the window closes.
#pragma once

#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/image_list.h"
#include "ui/recent_lists.h"
#include "ui/window_services.h"

namespace imagegen::ui {

class ImageListFiles {
 public:
  // What the list files ask of the rest of the window.
  class Neighbours {
   public:
    virtual ~Neighbours() = default;
    virtual DeviceSettings CurrentSettings() const = 0;
    virtual const ImageList& List() const = 0;
    // A list file's settings and list, read whole and good, take the window's place.
    virtual void TakeOpenedList(const DeviceSettings& settings, ImageList& list) = 0;
  };

  ImageListFiles(const WindowServices& services, Neighbours& neighbours);
  ImageListFiles(const ImageListFiles&) = delete;
  ImageListFiles& operator=(const ImageListFiles&) = delete;
  // File > Recent Lists, made at its place in the File menu and shown from what was kept.
  void CreateRecentMenus(Menu& fileMenu);
  void ConnectEvents(MenuItem& openItem, MenuItem& saveItem);

  void SaveImageListClick();
  void OpenImageListClick();
  void RecentListClick(int index);
  // Opens a list file in place of the window's settings and list; a bad list changes nothing.
  void OpenImageList(const std::string& path);
  // The list as it is now needs no saving: an opened image holds it.
  void TakeListAsSaved() { savedLines_ = ListedLines(); }
  // The list holds files and changed since it was last saved or opened.
  bool ChangedSinceSaved() const;

  // The controls, by role.
  Menu* recentListsMenu;  // File > Recent Lists: the list files saved or opened last
  MenuItem* recentListItems[kRecentListCount];  // newest first; hidden past the lists kept
  SaveFileDialog listSaveDialog;                // the image list file to save
  OpenFileDialog listOpenDialog;                // the image list file to open

 private:
  void ShowRecentLists();
  // Keeps path newest among the recent lists, and the list as it is now as saved.
  void KeepSaved(const std::string& path);
  // The image list's lines as they are now, to tell whether it changed since it was saved.
  std::vector<std::string> ListedLines() const;

  const WindowServices& services_;
  Neighbours& neighbours_;
  std::vector<std::string> savedLines_;  // the list as last saved or opened
};

}  // namespace imagegen::ui
