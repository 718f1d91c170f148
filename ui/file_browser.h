// The browser: the drives, folders and files to add from, the "Add" and "Add All" buttons, and
// the chosen file's information (its path in the bold line, its size and whether it fits, its
// kind and playing time). The bold line and the bar beside it show long work's progress too.
#pragma once

#include <string>
#include <vector>

#include "ui/known_songs.h"
#include "ui/window_services.h"

namespace imagegen::ui {

class FileBrowser {
 public:
  // What the browser asks of the rest of the window.
  class Neighbours {
   public:
    virtual ~Neighbours() = default;
    // Listed songs that changed on disk are measured again.
    virtual void NoticeChangedSongs() = 0;
    // The sectors the file at path takes on the device; 0 for none.
    virtual int32_t CountSectors(const std::string& path) = 0;
    // The room the device has left, for whether the chosen file fits.
    virtual int32_t FreeSectors() const = 0;
    // Adds the one file chosen (its path as shown), asking first when it is listed already.
    virtual void AddChosenFile(const std::string& shownPath) = 0;
    // Adds the named files of folder, as Add All does.
    virtual void AddFilesOfFolder(const std::string& folder,
                                  const std::vector<std::string>& names) = 0;
  };

  FileBrowser(Container& client, const WindowServices& services, KnownSongs& songs,
              Neighbours& neighbours);
  // Both lists at the working folder; what keeps the file list from reading it is the error box.
  void ShowWorkingFolder();
  void ConnectEvents();
  // File > Go to Last Folder, with the folder browsed last in an earlier run; hidden when none
  // is kept.
  void OfferLastFolder(MenuItem& item);

  void DriveCClick();
  void DriveDClick();
  void DriveEClick();
  void FolderChange();
  void FileChange();
  void AddAllClick();
  // Adds the files chosen in the file list, one or several, in the list's order (the "Add"
  // button, Enter and the double click).
  void AddChosenFilesClick();
  void GoToLastFolderClick();

  // Empties the two file-information texts (the chosen file's path and size).
  void ClearFileInformation();

  // The controls, by role; each placed under the window's rules' name for it.
  Button* driveCButton;  // drive "C:\"
  Button* driveDButton;  // drive "D:\"
  Button* driveEButton;  // drive "E:\"
  DirectoryListBox* folderList;
  Label* fileListHint;  // hint over the file list
  FileListBox* fileList;
  Button* addAllButton;
  Button* addButton;     // "Add": the chosen files
  Label* fileInfoLabel;  // bold file-information line: the chosen file's path, or progress
  Label* fileSizeLabel;  // the chosen file's size and whether it fits
  Label* songInfoLabel;  // beside it: the chosen file's kind and playing time
  // Beside the bold line while a write, Add All or the opening of an image runs.
  ProgressBar* progressBar;

 private:
  void OpenDrive(char letter);
  void ShowSongInfo(const std::string& path);

  const WindowServices& services_;
  KnownSongs& songs_;
  Neighbours& neighbours_;
  // The folder browsed last in an earlier run (the file system's bytes), which File > Go to
  // Last Folder opens; empty when none is kept.
  std::string lastFolder_;
  MenuItem* lastFolderItem_ = nullptr;
};

}  // namespace imagegen::ui
