// The program's window: the device settings in its controls, browsing for files, the image list
// and the writing of the image. It owns the program's single instances of the layout, the list
// and the writer's tables, and shows what the core reports through the hooks.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <functional>
#include <memory>

#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/hooks.h"
#include "model/image_list.h"
#include "output/build_report.h"
#include "output/image_tables.h"
#include "ui/layout_view.h"
#include "ui/pending_display.h"
#include "ui/platform/application.h"
#include "ui/platform/controls.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/event_runner.h"
#include "ui/platform/file_controls.h"

class QAction;
class QMenu;

namespace imagegen::ui {

class TForm1 : public QMainWindow, public Hooks {
 public:
  TForm1(Application& application, Dialogs& dialogs);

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

  // Firmware options.
  TGroupBox* GroupBox2;
  TRadioButton* emptyBoot;
  TRadioButton* bootFile;
  TEdit* imgfilename;
  TButton* Button4;
  TRadioButton* bootRP_SPI;
  TLabel* Label15;
  TRadioButton* bootRP_NAND;
  TLabel* Label4;
  // Storage device parameters.
  TGroupBox* GroupBox1;
  TRadioButton* isNand;
  TRadioButton* isSPI;
  TLabel* Label1;
  TComboBox* ComboBox1;
  TLabel* Label2;
  TComboBox* ComboBox2;
  TLabel* Label6;
  TComboBox* ComboBox3;
  TLabel* Label11;
  TEdit* eNandTime;
  TLabel* Label5;
  TLabel* Lsectors;
  TLabel* Label7;
  TLabel* Lpages;
  TLabel* Label3;
  TLabel* Lblocks;
  TLabel* Area;
  TLabel* Lresblocks;
  TLabel* Label8;
  TCheckBox* Override16k;
  TEdit* ManualFatStartSector;
  // Browsing and the image list.
  TButton* Button1;
  TButton* Button2;
  TButton* Button3;
  TDirectoryListBox* DirectoryListBox1;
  TLabel* Label9;
  TFileListBox* FileListBox1;
  TButton* AddAll;
  TLabel* Label12;
  TLabel* Label13;
  TLabel* Label10;
  TLabel* fatSectors;
  TListBox* ListBox1;
  UsageBar* Image1;
  TLabel* LFree;
  TButton* ClearImage;
  TButton* ExportImage;
  TLabel* Label14;
  // Menus and dialogs.
  QMenu* File1;
  QAction* Quit1;
  QMenu* Help1;
  QAction* About1;
  TSaveDialog SaveDialog1;
  TOpenDialog OpenDialog1;

 private:
  void CreateFirmwareOptions(QWidget* client);
  void CreateDeviceParameters(QWidget* client);
  void CreateBrowsing(QWidget* client);
  void CreateImageList(QWidget* client);
  void CreateMenus();
  void ConnectEvents();
  // Wraps a handler so that an error it raises ends it and shows the error box.
  std::function<void()> Handler(void (TForm1::*handler)());
  // Selects a radio button from the program and lets its click handler's error end the caller.
  void Select(TRadioButton* button);
  void OpenDrive(char drive);
  void RecalcLayout();
  void ShowImageListLines();
  // Shows the image list's new lines and the display steps asked for since the last time.
  void FlushDisplay();
  void RepaintThrottled();

  Application& application_;
  Dialogs& dialogs_;
  EventRunner runner_;
  std::unique_ptr<LayoutView> layoutView_;
  PendingDisplay pendingDisplay_;
  DeviceLayout layout_;
  ImageList imageList_;
  ImageTables tables_;
  SystemClock clock_;
  QElapsedTimer sinceRepaint_;
};

}  // namespace imagegen::ui
