#include "ui/main_window.h"

#include "ui/recent_lists.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

constexpr int kClientWidth = 846;
constexpr int kClientHeight = 494;
constexpr Font kTextFont{10, false};
constexpr Font kInfoFont{11, true};  // the bold file-information line

ControlPlace Place(const char* name, int left, int top, int width, int height) {
  return {name, {left, top, width, height}};
}

// Labels whose right end stays put while their text grows to the left. Their first text is
// their name, replaced by the first layout recomputation.
Label* RightAlignedLabel(Container& parent, const char* name, int rightEnd, int top, int width) {
  return &parent.AddLabel(Place(name, rightEnd - width, top, width, 14), name, Alignment::right);
}

}  // namespace

MainWindow::MainWindow(Platform& platform, Dialogs& dialogs)
    : platform_(platform),
      dialogs_(dialogs),
      window_(platform.CreateMainWindow(kWindowCaption, kClientWidth, kClientHeight, kTextFont)),
      runner_([this](const std::string& text) { dialogs_.ShowError(platform_.Title(), text); },
              [this] { FlushDisplay(); }) {
  Container& client = window_->ClientArea();
  CreateFirmwareOptions(client);
  CreateDeviceParameters(client);
  CreateBrowsing(client);
  CreateImageList(client);
  CreateMenus();
  AddKeyboardAccess();
  imageSaveDialog.fileName = kFirstImageName;
  imageSaveDialog.filter = kSaveFilter;
  bootFileDialog.filter = kOpenFilter;
  burnRoom_ = std::make_unique<BurnRoom>(platform_, dialogs_, [this](const std::string& result) {
    statusShowsSongs_ = false;  // what the chip's work says stays until the list changes
    statusLine->SetText(result);
  });

  // Both directory controls start at the working directory, before any handler is connected.
  folderList->SetDirectory(platform_.CurrentDirectory());
  // A folder that cannot be read leaves the file list empty, and the error box says why.
  runner_.Run([this] { fileList->SetDirectory(folderList->Directory()); });
  ConnectEvents();
  Handler (&MainWindow::ShowStartSettings)();
}

void MainWindow::CreateFirmwareOptions(Container& client) {
  firmwareBox = &client.AddGroupBox(Place("GroupBox2", 8, 4, 322, 156), " Firmware options ");
  Container& box = firmwareBox->ClientArea();
  noBootCode = &box.AddRadioButton(Place("emptyBoot", 10, 20, 306, 17),
                                   "No boot code in flash  (for debugging with emulator)");
  customBootCode = &box.AddRadioButton(Place("bootFile", 10, 39, 306, 17),
                                       "Custom or self-compiled boot code from file:");
  customBootCode->Select();
  bootFileEdit = &box.AddEdit(Place("imgfilename", 28, 59, 242, 20), "myplayercode.img");
  chooseBootFileButton = &box.AddButton(Place("Button4", 276, 58, 36, 22), "...");
  spiPlayerBoot = &box.AddRadioButton(Place("bootRP_SPI", 10, 85, 306, 17),
                                      "Standard player with SPI memory (rp_spi)");
  spiPlayerHint = &box.AddLabel(Place("Label15", 28, 102, 288, 14),
                                "(for Winbond W25X16, EON EN25P16, Intel S33 etc) ");
  nandPlayerBoot = &box.AddRadioButton(Place("bootRP_NAND", 10, 118, 306, 17),
                                       "Standard player with Nand Flash memory (rp_nand)");
  nandPlayerHint = &box.AddLabel(Place("Label4", 28, 135, 288, 14),
                                 "- for more nand-based options, see flashextras.zip");
}

void MainWindow::CreateDeviceParameters(Container& client) {
  deviceBox =
      &client.AddGroupBox(Place("GroupBox1", 8, 166, 322, 298), " Storage Device Parameters ");
  Container& box = deviceBox->ClientArea();
  nandMemory = &box.AddRadioButton(Place("isNand", 10, 20, 110, 17), "Nand Flash");
  nandMemory->Select();
  spiMemory = &box.AddRadioButton(Place("isSPI", 130, 20, 140, 17), "SPI Flash/Eeprom");

  std::vector<std::string> sizes, blocks;
  for (int i = 0; i < kSizeCount; ++i) sizes.push_back(SizeText(i));
  for (int i = 0; i < kBlockCount; ++i) blocks.push_back(BlockText(i));
  sizeLabel = &box.AddLabel(Place("Label1", 10, 51, 130, 14), "Nominal Size:");
  sizeChoice = &box.AddComboBox(Place("ComboBox1", 146, 47, 122, 22), sizes);
  blockSizeLabel = &box.AddLabel(Place("Label2", 10, 79, 130, 14), "Erasable Block Size:");
  blockSizeChoice = &box.AddComboBox(Place("ComboBox2", 146, 75, 122, 22), blocks);
  pageSizeLabel = &box.AddLabel(Place("Label6", 10, 107, 130, 14), "Page Size:");
  pageSizeChoice = &box.AddComboBox(Place("ComboBox3", 146, 103, 122, 22),
                                    {PageText(PageKind::small), PageText(PageKind::large)});
  accessTimeLabel = &box.AddLabel(Place("Label11", 10, 135, 130, 14), "Bus Access Time ns");
  accessTimeEdit = &box.AddEdit(Place("eNandTime", 146, 132, 122, 20), "70");

  // The device figures, right-aligned with their right ends at x = 268.
  sectorsLabel = &box.AddLabel(Place("Label5", 10, 165, 170, 14), "Number of 512-byte Sectors:");
  sectorCount = RightAlignedLabel(box, "Lsectors", 268, 165, 90);
  pagesLabel = &box.AddLabel(Place("Label7", 10, 184, 170, 14), "Number of Pages:");
  pageCount = RightAlignedLabel(box, "Lpages", 268, 184, 90);
  blocksLabel = &box.AddLabel(Place("Label3", 10, 203, 170, 14), "Number of Erasable Blocks:");
  blockCount = RightAlignedLabel(box, "Lblocks", 268, 203, 90);
  reservedLabel = &box.AddLabel(Place("Area", 10, 222, 166, 14), "Reserved area before FAT image:");
  reservedBlocks = RightAlignedLabel(box, "Lresblocks", 268, 222, 90);
  reservedHint =
      &box.AddLabel(Place("Label8", 10, 239, 250, 14), "(min. 16K) (for firmware and params)");

  forceFatStart = &box.AddCheckBox(Place("Override16k", 10, 266, 220, 17),
                                   "Force FAT partition to start at sector");
  fatStartEdit = &box.AddEdit(Place("ManualFatStartSector", 232, 264, 36, 20), "32");
}

void MainWindow::CreateBrowsing(Container& client) {
  driveCButton = &client.AddButton(Place("Button1", 335, 8, 40, 22), "C:\\");
  driveDButton = &client.AddButton(Place("Button2", 379, 8, 40, 22), "D:\\");
  driveEButton = &client.AddButton(Place("Button3", 423, 8, 40, 22), "E:\\");
  driveCButton->SetToolTip(platform_.Drive('C').toolTip);
  driveDButton->SetToolTip(platform_.Drive('D').toolTip);
  driveEButton->SetToolTip(platform_.Drive('E').toolTip);
  folderList = &client.AddDirectoryListBox(Place("DirectoryListBox1", 335, 34, 180, 176));
  fileListHint = &client.AddLabel(Place("Label9", 522, 14, 262, 14),
                                  "Double Click to Add (Ogg Vorbis) Files to Image");
  fileList = &client.AddFileListBox(Place("FileListBox1", 522, 34, 314, 176));
  addAllButton = &client.AddButton(Place("AddAll", 756, 214, 80, 24), "Add All");
  // Over the file list's right end, beside its hint: the files chosen there.
  addButton = &client.AddButton(Place("AddChosen", 786, 8, 50, 22), "Add");
  fileInfoLabel = &client.AddLabel(Place("Label12", 335, 216, 415, 16), kFileInfoHint);
  fileInfoLabel->SetTextFont(kInfoFont);
  fileSizeLabel = &client.AddLabel(Place("Label13", 335, 236, 245, 14), "");
  songInfoLabel = &client.AddLabel(Place("songInfo", 585, 236, 165, 14), "");
  // Over the end of the bold line, whose progress texts are short.
  progressBar = &client.AddProgressBar(Place("progressBar", 630, 218, 120, 14));
  // A long path would be cut at the Add All button, hiding the file's name.
  fileInfoLabel->ElidePathsInTheMiddle();
  fileSizeLabel->ElidePathsInTheMiddle();
}

void MainWindow::CreateImageList(Container& client) {
  imageListLabel = &client.AddLabel(Place("Label10", 335, 262, 76, 14), "Files on Image:");
  fatRangeLabel = RightAlignedLabel(client, "fatSectors", 833, 262, 833 - 413);
  // The list shows the image list's lines; a line the image list no longer has (it was emptied
  // and the list is not yet told) shows empty.
  imageListBox = &client.AddListBox(Place("ListBox1", 335, 279, 501, 150), [this](int row) {
    return row < imageList_.count() ? platform_.ShownPath(imageList_.Line(row)) : std::string();
  });
  imageListBox->SetLineNotes([this](int row) { return ImageListLineNote(row); });
  usageBar = &client.AddPicture(Place("Image1", 335, 431, 501, 20));
  freeSpaceLabel = &client.AddLabel(Place("LFree", 335, 457, 280, 14), "LFree");
  clearImageButton = &client.AddButton(Place("ClearImage", 626, 454, 100, 22), "Clear Image");
  writeImageButton = &client.AddButton(Place("ExportImage", 730, 454, 106, 22), "Write Image File");
  statusLine = &client.AddLabel(Place("Label14", 8, 478, 830, 14), kStatusLine);
  statusLine->SetEnabled(false);
  // A write's result is longer than the line: its ends stay in view (the firmware's hash last),
  // and the whole text is its tooltip and Edit > Copy Status Line's.
  statusLine->ElidePathsInTheMiddle();
  layoutDisplay_.emplace(LayoutControls{*sectorCount, *pageCount, *blockCount, *reservedBlocks,
                                        *freeSpaceLabel, *fatRangeLabel, *usageBar});
}

void MainWindow::CreateMenus() {
  Menu& fileMenu = window_->AddMenu("File1", {"File", 'F'});
  openImageItem = &fileMenu.AddItem("OpenImage1", {"Open Image...", 'I'});
  openListItem = &fileMenu.AddItem("OpenImageList1", {"Open Image List...", 'O'});
  saveListItem = &fileMenu.AddItem("SaveImageList1", {"Save Image List...", 'S'});
  // Shown only while an opened image's songs decode.
  cancelOpeningItem = &fileMenu.AddItem("CancelOpening1", {"Cancel Opening", 'n'});
  cancelOpeningItem->SetVisible(false);
  CreateRecentMenus(fileMenu);
  writeImageItem = &fileMenu.AddItem("WriteImage1", {"Write Image File...", 'W'});
  cancelWriteItem = &fileMenu.AddItem("CancelWrite1", {"Cancel Write", 'n'});
  cancelWriteItem->SetVisible(false);
  firmwareFolderItem =
      &fileMenu.AddItem("PlayerFirmwareFolder1", {"Player Firmware Folder...", 'P'});
  addAndConvertItem = &fileMenu.AddItem("AddAndConvertAudio1", {"Add and Convert Audio...", 'C'});
  burnItem = &fileMenu.AddItem("BurnToSpiFlash1", {"Burn to SPI Flash...", 'B'});
  readChipItem = &fileMenu.AddItem("ReadSpiFlashToFile1", {"Read SPI Flash to File...", 'F'});
  quitItem = &fileMenu.AddItem("Quit1", platform_.QuitItem().text);
  Menu& editMenu = window_->AddMenu("Edit1", {"Edit", 'E'});
  undoItem = &editMenu.AddItem("Undo1", {"Undo", 'U'});
  copyStatusItem = &editMenu.AddItem("CopyStatusLine1", {"Copy Status Line", 'C'});
  Menu& helpMenu = window_->AddMenu("Help1", {"Help", 'H'});
  keysItem = &helpMenu.AddItem("KeysAndSteps1", {"Keys and Steps", 'K'});
  aboutItem = &helpMenu.AddItem("About1", {"About", 'A'});
  Menu& listMenu = imageListBox->ContextMenu();
  removeItem = &listMenu.AddItem("RemoveFromImage1", {"Remove from Image", 'R'});
  moveUpItem = &listMenu.AddItem("MoveUp1", {"Move Up", 'U'});
  moveDownItem = &listMenu.AddItem("MoveDown1", {"Move Down", 'D'});
  convertMarkedItem = &listMenu.AddItem("ConvertForPlayer1", {"Convert for the Player...", 'C'});
  listSaveDialog.fileName = "image-list.txt";
  listSaveDialog.filter = listOpenDialog.filter = "Image List|*.txt";
  // Images are often saved without an extension: all files are offered too.
  imageOpenDialog.filter = "Device Image or Dump|*.img;*.bin|All Files|*";
}

void MainWindow::ConnectEvents() {
  nandMemory->OnClick = Handler(&MainWindow::NandMemoryClick);
  spiMemory->OnClick = Handler(&MainWindow::SpiMemoryClick);
  forceFatStart->OnClick = Handler(&MainWindow::ForceFatStartClick);
  sizeChoice->OnChange = Handler(&MainWindow::SizeChange);
  blockSizeChoice->OnChange = Handler(&MainWindow::BlockSizeChange);
  pageSizeChoice->OnChange = Handler(&MainWindow::PageSizeChange);
  folderList->OnChange = Handler(&MainWindow::FolderChange);
  addAllButton->OnClick = Handler(&MainWindow::AddAllClick);
  addButton->OnClick = Handler(&MainWindow::AddChosenFilesClick);
  nandPlayerBoot->OnClick = Handler(&MainWindow::NandPlayerBootClick);
  spiPlayerBoot->OnClick = Handler(&MainWindow::SpiPlayerBootClick);
  driveCButton->OnClick = Handler(&MainWindow::DriveCClick);
  driveDButton->OnClick = Handler(&MainWindow::DriveDClick);
  driveEButton->OnClick = Handler(&MainWindow::DriveEClick);
  fileList->OnDblClick = Handler(&MainWindow::FileDoubleClick);
  fileList->OnChange = Handler(&MainWindow::FileChange);
  clearImageButton->OnClick = Handler(&MainWindow::ClearImageButtonClick);
  // While a write runs the button is its Cancel, which no held event keeps from stopping it.
  writeImageButton->OnClick = [this, write = Handler(&MainWindow::WriteImageClick)] {
    writing_ ? CancelWriteClick() : write();
  };
  cancelWriteItem->OnClick = [this] { CancelWriteClick(); };
  chooseBootFileButton->OnClick = Handler(&MainWindow::ChooseBootFileClick);
  aboutItem->OnClick = Handler(&MainWindow::AboutClick);
  quitItem->OnClick = Handler(&MainWindow::QuitClick);
  window_->OnCloseAsked = [this] {
    bool mayClose = false;
    if (!eventsHeld_) runner_.Run([&] { mayClose = MayClose(); });
    return mayClose;
  };
  removeItem->OnClick = Handler(&MainWindow::RemoveFromImageClick);
  moveUpItem->OnClick = Handler(&MainWindow::MoveUpClick);
  moveDownItem->OnClick = Handler(&MainWindow::MoveDownClick);
  imageListBox->OnKeyDown = Handler(&MainWindow::ImageListKeyDown);
  imageListBox->OnDragRows = Handler(&MainWindow::ImageListDragRows);
  imageListBox->OnDropPaths = Handler(&MainWindow::ImageListDropPaths);
  openImageItem->OnClick = Handler(&MainWindow::OpenImageClick);
  openListItem->OnClick = Handler(&MainWindow::OpenImageListClick);
  saveListItem->OnClick = Handler(&MainWindow::SaveImageListClick);
  firmwareFolderItem->OnClick = Handler(&MainWindow::PlayerFirmwareFolderClick);
  writeImageItem->OnClick = Handler(&MainWindow::WriteImageClick);
  keysItem->OnClick = Handler(&MainWindow::KeysAndStepsClick);
  undoItem->OnClick = Handler(&MainWindow::UndoClick);
  copyStatusItem->OnClick = Handler(&MainWindow::CopyStatusLineClick);
  addAndConvertItem->OnClick = Handler(&MainWindow::AddAndConvertAudioClick);
  cancelOpeningItem->OnClick = Handler(&MainWindow::CancelOpeningClick);
  burnItem->OnClick = [this] { burnRoom_->BurnToSpiFlashClick(); };
  readChipItem->OnClick = [this] { burnRoom_->ReadSpiFlashToFileClick(); };
  convertMarkedItem->OnClick = Handler(&MainWindow::ConvertMarkedClick);
  for (int i = 0; i < kRecentListCount; ++i)
    recentListItems[i]->OnClick = [this, i] { Handler (&MainWindow::RecentListClick)(i); };
  lastFolderItem->OnClick = Handler(&MainWindow::GoToLastFolderClick);
}

std::function<void()> MainWindow::Handler(void (MainWindow::*handler)()) {
  return [this, handler] {
    if (!eventsHeld_ && !writing_) runner_.Run([this, handler] { (this->*handler)(); });
  };
}

}  // namespace imagegen::ui
