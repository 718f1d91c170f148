/*
 * Builds the main window and wires it up. The constructor creates the platform window, then the
 * rooms and the controls still drawn here, then the menus and keys, and connects events only at
 * the end, so that filling the controls for the first time runs no handler set here. The rooms
 * call back into this object through their Neighbours interfaces and share its event runner and
 * services. Most commands pass through a services_ handler, while closing the window and the burn
 * commands take their own routes.
 */
#include "ui/main_window.h"

#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// The client area leaves 10 to the right of the image list (335 + 501 = 836 of 846) and 2 below
// the status line (478 + 14 = 492 of 494). A control moved or widened past these bounds needs them
// changed too.
constexpr int kClientWidth = 846;
constexpr int kClientHeight = 494;
constexpr Font kTextFont{10, false};

}  // namespace

// The initializers run in the order the header declares the members, so window_ and runner_ exist
// before services_ takes the runner. The lambdas capture this and look members up only when
// called. That is why the busy test checks writing_ for null: the first rooms receive services_
// before CreateImageList makes writing_.
MainWindow::MainWindow(Platform& platform, Dialogs& dialogs)
    : platform_(platform),
      dialogs_(dialogs),
      window_(platform.CreateMainWindow(kWindowCaption, kClientWidth, kClientHeight, kTextFont)),
      runner_([this](const std::string& text) { dialogs_.ShowError(platform_.Title(), text); },
              [this] { FlushDisplay(); }),
      services_(
          platform, dialogs, runner_,
          [this] { return eventsHeld_ || (writing_ && writing_->Writing()); },
          [this](const std::string& text) { ShowMessage(text); }) {
  Container& client = window_->ClientArea();
  // The callback reaches device_, which is made only by the next statement, so it must not run
  // while the firmware panel is being constructed.
  firmware_ = std::make_unique<FirmwarePanel>(
      client, services_, [this](BootChoice player) { device_->TakePlayersMemory(player); });
  device_ = std::make_unique<DevicePanel>(client, services_, [this] { RecalcLayout(); });
  // Neighbours is a private base, so the conversion is spelled out here, where a member may make
  // it; inside make_unique it would not compile. The same holds for the other rooms given this
  // window.
  browser_ = std::make_unique<FileBrowser>(client, services_, songs_,
                                           static_cast<FileBrowser::Neighbours&>(*this));
  // Needs device_, whose labels the layout display takes, and must come before CreateMenus, which
  // hangs a context menu on the list box.
  CreateImageList(client);
  conversion_ =
      std::make_unique<ConversionRoom>(services_, static_cast<ConversionRoom::Neighbours&>(*this));
  opening_ =
      std::make_unique<ImageOpening>(services_, static_cast<ImageOpening::Neighbours&>(*this));
  listFiles_ =
      std::make_unique<ImageListFiles>(services_, static_cast<ImageListFiles::Neighbours&>(*this));
  CreateMenus();
  AddKeyboardAccess();
  burnRoom_ = std::make_unique<BurnRoom>(platform_, dialogs_, [this](const std::string& result) {
    statusShowsSongs_ = false;  // what the chip's work says stays until the list changes
    statusLine->SetText(result);
  });

  // Both directory controls start at the working directory, before any handler is connected.
  browser_->ShowWorkingFolder();
  ConnectEvents();
  // The handler is made and called at once, so that an error while the first settings are shown
  // ends in the error box instead of leaving the constructor.
  services_.Handler(*device_, &DevicePanel::ShowStartSettings)();
}

void MainWindow::CreateImageList(Container& client) {
  imageListLabel = &client.AddLabel(Place("Label10", 335, 262, 76, 14), "Files on Image:");
  // The last argument is 420, the span from 413 to 833. It starts 2 past the end of the label to
  // its left (335 + 76 = 411), so a long range does not run into it.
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
  // Made between the Clear Image button and the status line to keep the controls in the order of
  // the picture.
  writing_ = std::make_unique<ImageWriting>(client, services_,
                                            static_cast<ImageWriting::Neighbours&>(*this));
  statusLine = &client.AddLabel(Place("Label14", 8, 478, 830, 14), kStatusLine);
  statusLine->SetEnabled(false);
  // A write's result is longer than the line: its ends stay in view (the firmware's hash last),
  // and the whole text is its tooltip and Edit > Copy Status Line's.
  statusLine->ElidePathsInTheMiddle();
  // Filled in here rather than in the initializers because it takes controls that exist only now:
  // four of the device panel's and three made above.
  layoutDisplay_.emplace(LayoutControls{*device_->sectorCount, *device_->pageCount,
                                        *device_->blockCount, *device_->reservedBlocks,
                                        *freeSpaceLabel, *fatRangeLabel, *usageBar});
}

// Items appear in the order they are added, so the recent menus land between Cancel Opening and Go
// to Last Folder. The two cancel items share the letter n; both start hidden, and each is shown
// only while its own work runs.
void MainWindow::CreateMenus() {
  Menu& fileMenu = window_->AddMenu("File1", {"File", 'F'});
  openImageItem = &fileMenu.AddItem("OpenImage1", {"Open Image...", 'I'});
  openListItem = &fileMenu.AddItem("OpenImageList1", {"Open Image List...", 'O'});
  saveListItem = &fileMenu.AddItem("SaveImageList1", {"Save Image List...", 'S'});
  // Shown only while an opened image's songs decode.
  cancelOpeningItem = &fileMenu.AddItem("CancelOpening1", {"Cancel Opening", 'n'});
  cancelOpeningItem->SetVisible(false);
  listFiles_->CreateRecentMenus(fileMenu);
  lastFolderItem = &fileMenu.AddItem("GoToLastFolder1", {"Go to Last Folder", 'G'});
  // The browser is handed the item itself; ConnectEvents sets no handler for it.
  browser_->OfferLastFolder(*lastFolderItem);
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
}

void MainWindow::ConnectEvents() {
  firmware_->ConnectEvents();
  firmwareFolderItem->OnClick =
      services_.Handler(*firmware_, &FirmwarePanel::PlayerFirmwareFolderClick);
  device_->ConnectEvents();
  browser_->ConnectEvents();
  clearImageButton->OnClick = Handler(&MainWindow::ClearImageButtonClick);
  writing_->ConnectEvents(*cancelWriteItem);
  aboutItem->OnClick = Handler(&MainWindow::AboutClick);
  quitItem->OnClick = Handler(&MainWindow::QuitClick);
  // The answer starts as false, so the window stays open when events are held or when MayClose
  // fails before answering. Only eventsHeld_ is tested, not a running write, because MayClose has
  // to run during a write in order to cancel it.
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
  opening_->ConnectEvents(*openImageItem, *cancelOpeningItem);
  listFiles_->ConnectEvents(*openListItem, *saveListItem);
  writeImageItem->OnClick = services_.Handler(*writing_, &ImageWriting::WriteImageClick);
  keysItem->OnClick = Handler(&MainWindow::KeysAndStepsClick);
  undoItem->OnClick = Handler(&MainWindow::UndoClick);
  copyStatusItem->OnClick = Handler(&MainWindow::CopyStatusLineClick);
  addAndConvertItem->OnClick =
      services_.Handler(*conversion_, &ConversionRoom::AddAndConvertAudioClick);
  // These two go straight to burnRoom_, which was given the platform and dialogs but not
  // services_, so the held-events test is not applied here.
  burnItem->OnClick = [this] { burnRoom_->BurnToSpiFlashClick(); };
  readChipItem->OnClick = [this] { burnRoom_->ReadSpiFlashToFileClick(); };
  convertMarkedItem->OnClick = services_.Handler(*conversion_, &ConversionRoom::ConvertMarkedClick);
}

}  // namespace imagegen::ui
