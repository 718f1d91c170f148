// The program's window: the device settings in its controls, browsing for files, the image list
// and the writing of the image. It owns the program's single instances of the layout, the list
// and the writer's tables, and shows what the core reports through the hooks. It owns its
// controls through the platform's window; each control's place name there (the string tests
// find it by) is the one the window's rules give it, its member here says its role.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "audio/song_totals.h"
#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/hooks.h"
#include "model/image_list.h"
#include "model/player_firmware.h"
#include "output/build_report.h"
#include "ui/display/layout_display.h"
#include "ui/display/pending_display.h"
#include "ui/event_runner.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"

namespace imagegen::ui {

class MainWindow : public Hooks {
 public:
  MainWindow(Platform& platform, Dialogs& dialogs);

  Window& PlatformWindow() { return *window_; }
  // The settings as the controls hold them now.
  DeviceSettings CurrentSettings() const;
  const DeviceLayout& Layout() const { return layout_; }
  const ImageList& List() const { return imageList_; }

  // Event handlers, each run by its control's event; the first once the window is made.
  void ShowStartSettings();
  void NandMemoryClick();
  void SpiMemoryClick();
  void ForceFatStartClick();
  void SizeChange();
  void BlockSizeChange();
  void PageSizeChange();
  void FolderChange();
  void AboutClick();
  void AddAllClick();
  void NandPlayerBootClick();
  void SpiPlayerBootClick();
  void DriveCClick();
  void DriveDClick();
  void DriveEClick();
  void FileDoubleClick();
  void FileChange();
  void ClearImageClick();
  void WriteImageClick();
  void ChooseBootFileClick();
  void QuitClick();
  // Shaping the image list (main_window_list_events.cc).
  void RemoveFromImageClick();
  void MoveUpClick();
  void MoveDownClick();
  void ImageListKeyDown(ListKey key);
  void ImageListDragRows(int target);
  void ImageListDropPaths(const std::vector<std::string>& paths);
  void SaveImageListClick();
  void OpenImageListClick();
  void OpenImageClick();
  // The built-in players' firmware (main_window_firmware.cc).
  void PlayerFirmwareFolderClick();

  // Hooks: what the core shows while it works.
  void ShowDeviceFigures(const DeviceLayout& layout) override;
  void ShowUsageBar(const DeviceLayout& layout) override;
  void ShowFreeSpaceTexts(const DeviceLayout& layout) override;
  void ShowFileAdded(const DeviceLayout& layout) override;
  void ShowMessage(const std::string& text) override;
  void SetApplicationTitle(const std::string& title) override;
  void SetProgressText(const std::string& text) override;
  void RepaintNow() override;
  void ClearFileInformation() override;
  void ShowByteProgress(ProgressPhase phase, int64_t done, int64_t total) override;

  // The controls, by role; the platform window owns them, and they live as long as this
  // window. Each is placed under the window's rules' name for it (see main_window.cc).
  // Firmware options.
  GroupBox* firmwareBox;
  RadioButton* noBootCode;
  RadioButton* customBootCode;
  Edit* bootFileEdit;            // the custom boot code file
  Button* chooseBootFileButton;  // "...": chooses the custom boot code file
  RadioButton* spiPlayerBoot;
  Label* spiPlayerHint;  // hint under spiPlayerBoot: the SPI memories the player knows
  RadioButton* nandPlayerBoot;
  Label* nandPlayerHint;  // hint under nandPlayerBoot
  // Storage device parameters.
  GroupBox* deviceBox;
  RadioButton* nandMemory;
  RadioButton* spiMemory;
  Label* sizeLabel;           // "Nominal Size:"
  ComboBox* sizeChoice;       // nominal size
  Label* blockSizeLabel;      // "Erasable Block Size:"
  ComboBox* blockSizeChoice;  // erasable block size
  Label* pageSizeLabel;       // "Page Size:"
  ComboBox* pageSizeChoice;   // page size
  Label* accessTimeLabel;     // "Bus Access Time ns"
  Edit* accessTimeEdit;       // bus access time
  Label* sectorsLabel;        // "Number of 512-byte Sectors:"
  Label* sectorCount;         // the device's sector count
  Label* pagesLabel;          // "Number of Pages:"
  Label* pageCount;           // the device's page count
  Label* blocksLabel;         // "Number of Erasable Blocks:"
  Label* blockCount;          // the device's block count
  Label* reservedLabel;       // "Reserved area before FAT image:"
  Label* reservedBlocks;      // always "2 erasable blocks"
  Label* reservedHint;        // "(min. 16K) (for firmware and params)"
  CheckBox* forceFatStart;    // forces the volume's first sector
  Edit* fatStartEdit;         // the forced first sector
  // Browsing and the image list.
  Button* driveCButton;  // drive "C:\"
  Button* driveDButton;  // drive "D:\"
  Button* driveEButton;  // drive "E:\"
  DirectoryListBox* folderList;
  Label* fileListHint;  // hint over the file list
  FileListBox* fileList;
  Button* addAllButton;
  Label* fileInfoLabel;   // bold file-information line: the chosen file's path, or progress
  Label* fileSizeLabel;   // the chosen file's size and whether it fits
  Label* songInfoLabel;   // beside it: the chosen file's kind and playing time
  Label* imageListLabel;  // "Files on Image:"
  Label* fatRangeLabel;   // the volume's sector range
  ListBox* imageListBox;  // the image list, one line per entry
  Picture* usageBar;      // the usage bar
  Label* freeSpaceLabel;  // the free space
  Button* clearImageButton;
  Button* writeImageButton;  // "Write Image File"
  Label* statusLine;         // status line: version and notice of rights
  // Menus and dialogs.
  MenuItem* openImageItem;
  MenuItem* openListItem;
  MenuItem* saveListItem;
  MenuItem* firmwareFolderItem;  // chooses the folder with rp_spi.img and rp_nand.img
  MenuItem* quitItem;
  MenuItem* aboutItem;
  MenuItem* removeItem;  // the image list's context menu
  MenuItem* moveUpItem;
  MenuItem* moveDownItem;
  SaveFileDialog imageSaveDialog;
  OpenFileDialog bootFileDialog;
  SaveFileDialog listSaveDialog;   // the image list file to save
  OpenFileDialog listOpenDialog;   // the image list file to open
  OpenFileDialog imageOpenDialog;  // the image, or a chip's dump, whose files the list takes

 private:
  void CreateFirmwareOptions(Container& client);
  void CreateDeviceParameters(Container& client);
  void CreateBrowsing(Container& client);
  void CreateImageList(Container& client);
  void CreateMenus();
  void ConnectEvents();
  // Wraps a handler so that an error it raises ends it and shows the error box. While the
  // program sets controls from an opened list, their events run nothing.
  std::function<void()> Handler(void (MainWindow::*handler)());
  template <class... Parameters>
  std::function<void(Parameters...)> Handler(void (MainWindow::*handler)(Parameters...));
  // The image list changed in place: names, counters and displays afresh, the rows selected.
  void ImageListChanged(const std::vector<int>& selection);
  // The controls show settings, as an opened list gives them, with no event run.
  void ShowSettings(const DeviceSettings& settings);
  // Selects a radio button from the program and lets its click handler's error end the caller.
  void Select(RadioButton* button);
  void OpenDrive(char drive);
  void RecalcLayout();
  void ShowImageListLines();
  // Shows the image list's new lines and the display steps asked for since the last time.
  void FlushDisplay();
  void RepaintThrottled();
  // For a built-in player without its firmware: says where it was looked for and how to give
  // it, once for each player until a folder is chosen.
  void ReportMissingFirmware(BootChoice choice);
  // The firmware the current boot choice needs; UserError, with how to give the folder, when
  // it is not found. Nothing for a choice that needs none.
  std::optional<PlayerFirmware> FirmwareForWrite() const;
  // The songs (main_window_songs.cc): each file read once, when it is first seen.
  const audio::AudioFacts& SongFacts(const std::string& path);
  void ShowSongInfo(const std::string& path);
  audio::SongTotals ImageListSongs();
  void ShowSongTotals();
  // Asks before a write of files that will not play; false when the user says no.
  bool WriteSongsThatWillNotPlay();
  // The status line after a write: which firmware went into the image.
  void ShowFirmwareUsed(const std::string& imagePath, const std::optional<PlayerFirmware>& used);

  Platform& platform_;
  Dialogs& dialogs_;
  std::unique_ptr<Window> window_;  // owns every control above
  EventRunner runner_;
  std::optional<LayoutDisplay> layoutDisplay_;
  PendingDisplay pendingDisplay_;
  DeviceLayout layout_;
  ImageList imageList_;
  SystemClock clock_;
  std::optional<std::chrono::steady_clock::time_point> lastRepaint_;
  bool eventsHeld_ = false;
  bool missingFirmwareShown_[2] = {false, false};  // rp_spi, rp_nand
  std::unordered_map<std::string, audio::AudioFacts> songFacts_;
  bool statusShowsSongs_ = false;  // the status line shows the image list's playing time
};

template <class... Parameters>
std::function<void(Parameters...)> MainWindow::Handler(void (MainWindow::*handler)(Parameters...)) {
  return [this, handler](Parameters... values) {
    if (!eventsHeld_) runner_.Run([&] { (this->*handler)(values...); });
  };
}

}  // namespace imagegen::ui
