// The program's window: the device settings in its controls, browsing for files, the image list
// and the writing of the image. It owns the program's single instances of the layout, the list
// and the writer's tables, and shows what the core reports through the hooks. It owns its
// controls through the platform's window and keeps them under the names the window's rules give
// them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/hooks.h"
#include "model/image_list.h"
#include "model/player_firmware.h"
#include "output/build_report.h"
#include "output/image_tables.h"
#include "ui/display/layout_display.h"
#include "ui/display/pending_display.h"
#include "ui/event_runner.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"

namespace imagegen::ui {

class TForm1 : public Hooks {
 public:
  TForm1(Platform& platform, Dialogs& dialogs);

  Window& Form() { return *window_; }
  // The settings as the controls hold them now.
  DeviceSettings CurrentSettings() const;
  const DeviceLayout& Layout() const { return layout_; }
  const ImageList& List() const { return imageList_; }

  // Event handlers, each run by its control's event.
  void FormCreate();
  void isNandClick();
  void isSPIClick();
  void Override16kClick();
  void ComboBox1Change();
  void ComboBox2Change();
  void ComboBox3Change();
  void DirectoryListBox1Change();
  void About1Click();
  void AddAllClick();
  void bootRP_NANDClick();
  void bootRP_SPIClick();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void FileListBox1DblClick();
  void FileListBox1Change();
  void ClearImageClick();
  void ExportImageClick();
  void Button4Click();
  void Quit1Click();
  // Shaping the image list (unit1_list_events.cc).
  void RemoveFromImage1Click();
  void MoveUp1Click();
  void MoveDown1Click();
  void ListBox1KeyDown(ListKey key);
  void ListBox1DragRows(int target);
  void ListBox1DropPaths(const std::vector<std::string>& paths);
  void SaveImageList1Click();
  void OpenImageList1Click();
  void OpenImage1Click();
  // The built-in players' firmware (unit1_firmware.cc).
  void PlayerFirmwareFolder1Click();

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

  // The controls, by the names the window's rules give them. The form owns them through its
  // window; they live as long as the form.
  // Firmware options.
  GroupBox* GroupBox2;
  RadioButton* emptyBoot;
  RadioButton* bootFile;
  Edit* imgfilename;  // the custom boot code file
  Button* Button4;    // "...": chooses the custom boot code file
  RadioButton* bootRP_SPI;
  Label* Label15;  // hint under bootRP_SPI: the SPI memories the player knows
  RadioButton* bootRP_NAND;
  Label* Label4;  // hint under bootRP_NAND
  // Storage device parameters.
  GroupBox* GroupBox1;
  RadioButton* isNand;
  RadioButton* isSPI;
  Label* Label1;               // "Nominal Size:"
  ComboBox* ComboBox1;         // nominal size
  Label* Label2;               // "Erasable Block Size:"
  ComboBox* ComboBox2;         // erasable block size
  Label* Label6;               // "Page Size:"
  ComboBox* ComboBox3;         // page size
  Label* Label11;              // "Bus Access Time ns"
  Edit* eNandTime;             // bus access time
  Label* Label5;               // "Number of 512-byte Sectors:"
  Label* Lsectors;             // the device's sector count
  Label* Label7;               // "Number of Pages:"
  Label* Lpages;               // the device's page count
  Label* Label3;               // "Number of Erasable Blocks:"
  Label* Lblocks;              // the device's block count
  Label* Area;                 // "Reserved area before FAT image:"
  Label* Lresblocks;           // always "2 erasable blocks"
  Label* Label8;               // "(min. 16K) (for firmware and params)"
  CheckBox* Override16k;       // forces the volume's first sector
  Edit* ManualFatStartSector;  // the forced first sector
  // Browsing and the image list.
  Button* Button1;  // drive "C:\"
  Button* Button2;  // drive "D:\"
  Button* Button3;  // drive "E:\"
  DirectoryListBox* DirectoryListBox1;
  Label* Label9;  // hint over the file list
  FileListBox* FileListBox1;
  Button* AddAll;
  Label* Label12;     // bold file-information line: the chosen file's path, or progress
  Label* Label13;     // the chosen file's size and whether it fits
  Label* Label10;     // "Files on Image:"
  Label* fatSectors;  // the volume's sector range
  ListBox* ListBox1;  // the image list, one line per entry
  Picture* Image1;    // the usage bar
  Label* LFree;       // the free space
  Button* ClearImage;
  Button* ExportImage;  // "Write Image File"
  Label* Label14;       // status line: version and notice of rights
  // Menus and dialogs.
  MenuItem* OpenImage1;
  MenuItem* OpenImageList1;
  MenuItem* SaveImageList1;
  MenuItem* PlayerFirmwareFolder1;  // chooses the folder with rp_spi.img and rp_nand.img
  MenuItem* Quit1;
  MenuItem* About1;
  MenuItem* RemoveFromImage1;  // the image list's context menu
  MenuItem* MoveUp1;
  MenuItem* MoveDown1;
  TSaveDialog SaveDialog1;
  TOpenDialog OpenDialog1;
  TSaveDialog SaveDialog2;  // the image list file to save
  TOpenDialog OpenDialog2;  // the image list file to open
  TOpenDialog OpenDialog3;  // the image, or a chip's dump, whose files the list takes

 private:
  void CreateFirmwareOptions(Container& client);
  void CreateDeviceParameters(Container& client);
  void CreateBrowsing(Container& client);
  void CreateImageList(Container& client);
  void CreateMenus();
  void ConnectEvents();
  // Wraps a handler so that an error it raises ends it and shows the error box. While the
  // program sets controls from an opened list, their events run nothing.
  std::function<void()> Handler(void (TForm1::*handler)());
  template <class... Parameters>
  std::function<void(Parameters...)> Handler(void (TForm1::*handler)(Parameters...));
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
  ImageTables tables_;
  SystemClock clock_;
  std::optional<std::chrono::steady_clock::time_point> lastRepaint_;
  bool eventsHeld_ = false;
  bool missingFirmwareShown_[2] = {false, false};  // rp_spi, rp_nand
};

template <class... Parameters>
std::function<void(Parameters...)> TForm1::Handler(void (TForm1::*handler)(Parameters...)) {
  return [this, handler](Parameters... values) {
    if (!eventsHeld_) runner_.Run([&] { (this->*handler)(values...); });
  };
}

}  // namespace imagegen::ui
