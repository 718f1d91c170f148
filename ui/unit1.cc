/*
 * Builds the main window's controls, menus and dialog defaults, and ties their events to TForm1's
 * methods. Each Create method stores pointers that later steps use, so their order matters: the
 * image list's layout display needs the device labels, the context menu needs the list box, and
 * ConnectEvents needs controls and menu items from all of them. Once connected, an event runs the
 * function made by Handler, which checks eventsHeld_ and passes the method to runner_.
 */
#include "ui/unit1.h"

#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// The client area is just larger than its contents: the right column's list, file box and buttons
// end at x = 836 (335 + 501 for ListBox1), and the status line ends at y = 492 (478 + 14).
constexpr int kClientWidth = 846;
constexpr int kClientHeight = 494;
constexpr Font kTextFont{10, false};
constexpr Font kInfoFont{11, true};  // the bold file-information line

// The last two numbers are a width and a height, not a right and bottom edge. For a control in a
// group box, left and top count from the box's client area: isNand has top 20 in a box whose own
// top is 166.
ControlPlace Place(const char* name, int left, int top, int width, int height) {
  return {name, {left, top, width, height}};
}

// Labels whose right end stays put while their text grows to the left. Their first text is
// their name, replaced by the first layout recomputation.
Label* RightAlignedLabel(Container& parent, const char* name, int rightEnd, int top, int width) {
  // The left edge is derived from the right one: rightEnd 268 with width 90 puts the label at x =
  // 178. The width must hold the longest text, since the label itself does not grow.
  return &parent.AddLabel(Place(name, rightEnd - width, top, width, 14), name, Alignment::right);
}

}  // namespace

// The functions given to runner_ capture this and read the members only when called, so they may
// be made before the controls exist. The body then sets texts, selections and folders while no
// event has a handler, so none of this setup runs a TForm1 method by way of an event.
TForm1::TForm1(Platform& platform, Dialogs& dialogs)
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
  SaveDialog1.FileName = kFirstImageName;
  SaveDialog1.Filter = kSaveFilter;
  OpenDialog1.Filter = kOpenFilter;

  // Both directory controls start at the working directory, before any handler is connected.
  DirectoryListBox1->SetDirectory(platform_.CurrentDirectory());
  // A folder that cannot be read leaves the file list empty, and the error box says why.
  runner_.Run([this] { FileListBox1->SetDirectory(DirectoryListBox1->Directory()); });
  // Comes after the folders are set, or DirectoryListBox1Change could already run while the form
  // is half prepared.
  ConnectEvents();
  // Handler's function is called at once, so FormCreate runs through runner_ exactly as an event's
  // method does. It would be skipped if eventsHeld_ were set here.
  Handler (&TForm1::FormCreate)();
}

void TForm1::CreateFirmwareOptions(Container& client) {
  GroupBox2 = &client.AddGroupBox(Place("GroupBox2", 8, 4, 322, 156), " Firmware options ");
  Container& box = GroupBox2->ClientArea();
  emptyBoot = &box.AddRadioButton(Place("emptyBoot", 10, 20, 306, 17),
                                  "No boot code in flash  (for debugging with emulator)");
  bootFile = &box.AddRadioButton(Place("bootFile", 10, 39, 306, 17),
                                 "Custom or self-compiled boot code from file:");
  // Custom boot code is the starting choice, matching the file name put into the edit below it.
  bootFile->Select();
  imgfilename = &box.AddEdit(Place("imgfilename", 28, 59, 242, 20), "myplayercode.img");
  Button4 = &box.AddButton(Place("Button4", 276, 58, 36, 22), "...");
  bootRP_SPI = &box.AddRadioButton(Place("bootRP_SPI", 10, 85, 306, 17),
                                   "Standard player with SPI memory (rp_spi)");
  Label15 = &box.AddLabel(Place("Label15", 28, 102, 288, 14),
                          "(for Winbond W25X16, EON EN25P16, Intel S33 etc) ");
  bootRP_NAND = &box.AddRadioButton(Place("bootRP_NAND", 10, 118, 306, 17),
                                    "Standard player with Nand Flash memory (rp_nand)");
  Label4 = &box.AddLabel(Place("Label4", 28, 135, 288, 14),
                         "- for more nand-based options, see flashextras.zip");
}

void TForm1::CreateDeviceParameters(Container& client) {
  GroupBox1 =
      &client.AddGroupBox(Place("GroupBox1", 8, 166, 322, 298), " Storage Device Parameters ");
  Container& box = GroupBox1->ClientArea();
  isNand = &box.AddRadioButton(Place("isNand", 10, 20, 110, 17), "Nand Flash");
  isNand->Select();
  isSPI = &box.AddRadioButton(Place("isSPI", 130, 20, 140, 17), "SPI Flash/Eeprom");

  // Row i of each combo box holds the text for index i, so the loops must add the entries in index
  // order without gaps. No row is selected here.
  std::vector<std::string> sizes, blocks;
  for (int i = 0; i < kSizeCount; ++i) sizes.push_back(SizeText(i));
  for (int i = 0; i < kBlockCount; ++i) blocks.push_back(BlockText(i));
  Label1 = &box.AddLabel(Place("Label1", 10, 51, 130, 14), "Nominal Size:");
  ComboBox1 = &box.AddComboBox(Place("ComboBox1", 146, 47, 122, 22), sizes);
  Label2 = &box.AddLabel(Place("Label2", 10, 79, 130, 14), "Erasable Block Size:");
  ComboBox2 = &box.AddComboBox(Place("ComboBox2", 146, 75, 122, 22), blocks);
  Label6 = &box.AddLabel(Place("Label6", 10, 107, 130, 14), "Page Size:");
  // The small page is row 0 and the large page row 1.
  ComboBox3 = &box.AddComboBox(Place("ComboBox3", 146, 103, 122, 22),
                               {PageText(PageKind::small), PageText(PageKind::large)});
  Label11 = &box.AddLabel(Place("Label11", 10, 135, 130, 14), "Bus Access Time ns");
  // The edit and the combo boxes above end at x = 146 + 122 = 268, the same right end as the
  // figures below.
  eNandTime = &box.AddEdit(Place("eNandTime", 146, 132, 122, 20), "70");

  // The device figures, right-aligned with their right ends at x = 268.
  Label5 = &box.AddLabel(Place("Label5", 10, 165, 170, 14), "Number of 512-byte Sectors:");
  Lsectors = RightAlignedLabel(box, "Lsectors", 268, 165, 90);
  Label7 = &box.AddLabel(Place("Label7", 10, 184, 170, 14), "Number of Pages:");
  Lpages = RightAlignedLabel(box, "Lpages", 268, 184, 90);
  Label3 = &box.AddLabel(Place("Label3", 10, 203, 170, 14), "Number of Erasable Blocks:");
  Lblocks = RightAlignedLabel(box, "Lblocks", 268, 203, 90);
  Area = &box.AddLabel(Place("Area", 10, 222, 166, 14), "Reserved area before FAT image:");
  Lresblocks = RightAlignedLabel(box, "Lresblocks", 268, 222, 90);
  Label8 = &box.AddLabel(Place("Label8", 10, 239, 250, 14), "(min. 16K) (for firmware and params)");

  Override16k = &box.AddCheckBox(Place("Override16k", 10, 266, 220, 17),
                                 "Force FAT partition to start at sector");
  // 32 sectors of 512 bytes are 16384 bytes, the 16K that Label8 gives as the minimum. The edit
  // too ends at x = 268 (232 + 36).
  ManualFatStartSector = &box.AddEdit(Place("ManualFatStartSector", 232, 264, 36, 20), "32");
}

void TForm1::CreateBrowsing(Container& client) {
  Button1 = &client.AddButton(Place("Button1", 335, 8, 40, 22), "C:\\");
  Button2 = &client.AddButton(Place("Button2", 379, 8, 40, 22), "D:\\");
  Button3 = &client.AddButton(Place("Button3", 423, 8, 40, 22), "E:\\");
  // The captions are fixed, while the tool tips come from the platform, which says what stands for
  // each drive letter.
  Button1->SetToolTip(platform_.Drive('C').toolTip);
  Button2->SetToolTip(platform_.Drive('D').toolTip);
  Button3->SetToolTip(platform_.Drive('E').toolTip);
  DirectoryListBox1 = &client.AddDirectoryListBox(Place("DirectoryListBox1", 335, 34, 180, 176));
  Label9 = &client.AddLabel(Place("Label9", 522, 14, 314, 14),
                            "Double Click to Add (Ogg Vorbis) Files to Image");
  FileListBox1 = &client.AddFileListBox(Place("FileListBox1", 522, 34, 314, 176));
  AddAll = &client.AddButton(Place("AddAll", 756, 214, 80, 24), "Add All");
  // Ends at x = 335 + 415 = 750, six short of the Add All button at 756. Widening it or Label13
  // would run them under the button.
  Label12 = &client.AddLabel(Place("Label12", 335, 216, 415, 16), kFileInfoHint);
  Label12->SetTextFont(kInfoFont);
  Label13 = &client.AddLabel(Place("Label13", 335, 236, 415, 14), "");
  // A long path would be cut at the Add All button, hiding the file's name.
  Label12->ElidePathsInTheMiddle();
  Label13->ElidePathsInTheMiddle();
}

void TForm1::CreateImageList(Container& client) {
  Label10 = &client.AddLabel(Place("Label10", 335, 262, 76, 14), "Files on Image:");
  // The width is written as 833 - 413 so that the label begins at x = 413, just past Label10,
  // which ends at 335 + 76 = 411. This leaves the text all the room there is to grow to the left.
  fatSectors = RightAlignedLabel(client, "fatSectors", 833, 262, 833 - 413);
  // The list shows the image list's lines; a line the image list no longer has (it was emptied
  // and the list is not yet told) shows empty.
  ListBox1 = &client.AddListBox(Place("ListBox1", 335, 279, 501, 150), [this](int row) {
    return row < imageList_.count() ? platform_.ShownPath(imageList_.Line(row)) : std::string();
  });
  Image1 = &client.AddPicture(Place("Image1", 335, 431, 501, 20));
  LFree = &client.AddLabel(Place("LFree", 335, 457, 280, 14), "LFree");
  ClearImage = &client.AddButton(Place("ClearImage", 626, 454, 100, 22), "Clear Image");
  ExportImage = &client.AddButton(Place("ExportImage", 730, 454, 106, 22), "Write Image File");
  Label14 = &client.AddLabel(Place("Label14", 8, 478, 830, 14), kStatusLine);
  Label14->SetEnabled(false);
  // Built here rather than in the constructor's initializer list because it takes the controls
  // themselves: four labels from CreateDeviceParameters and three controls made above. All seven
  // pointers must be set before they are dereferenced.
  layoutDisplay_.emplace(
      LayoutControls{*Lsectors, *Lpages, *Lblocks, *Lresblocks, *LFree, *fatSectors, *Image1});
}

void TForm1::CreateMenus() {
  Menu& File1 = window_->AddMenu("File1", {"File", 'F'});
  OpenImage1 = &File1.AddItem("OpenImage1", {"Open Image...", 'I'});
  OpenImageList1 = &File1.AddItem("OpenImageList1", {"Open Image List...", 'O'});
  SaveImageList1 = &File1.AddItem("SaveImageList1", {"Save Image List...", 'S'});
  PlayerFirmwareFolder1 =
      &File1.AddItem("PlayerFirmwareFolder1", {"Player Firmware Folder...", 'P'});
  Quit1 = &File1.AddItem("Quit1", {"Quit", 'Q'});
  Menu& Help1 = window_->AddMenu("Help1", {"Help", 'H'});
  About1 = &Help1.AddItem("About1", {"About", 'A'});
  // These items belong to the list box's own menu, not to the menu bar, so ListBox1 must exist by
  // now.
  Menu& ListMenu = ListBox1->ContextMenu();
  RemoveFromImage1 = &ListMenu.AddItem("RemoveFromImage1", {"Remove from Image", 'R'});
  MoveUp1 = &ListMenu.AddItem("MoveUp1", {"Move Up", 'U'});
  MoveDown1 = &ListMenu.AddItem("MoveDown1", {"Move Down", 'D'});
  SaveDialog2.FileName = "image-list.txt";
  // One filter serves both dialogs, so a list saved under the offered name shows up when a list is
  // opened.
  SaveDialog2.Filter = OpenDialog2.Filter = "Image List|*.txt";
  OpenDialog3.Filter = "Device Image or Dump|*.img;*.bin";
}

// Needs every control and menu item named here to exist, since each line dereferences its pointer.
// A new control's event should be connected through Handler as well; a method called directly
// would bypass both eventsHeld_ and runner_.
void TForm1::ConnectEvents() {
  isNand->OnClick = Handler(&TForm1::isNandClick);
  isSPI->OnClick = Handler(&TForm1::isSPIClick);
  Override16k->OnClick = Handler(&TForm1::Override16kClick);
  ComboBox1->OnChange = Handler(&TForm1::ComboBox1Change);
  ComboBox2->OnChange = Handler(&TForm1::ComboBox2Change);
  ComboBox3->OnChange = Handler(&TForm1::ComboBox3Change);
  DirectoryListBox1->OnChange = Handler(&TForm1::DirectoryListBox1Change);
  AddAll->OnClick = Handler(&TForm1::AddAllClick);
  bootRP_NAND->OnClick = Handler(&TForm1::bootRP_NANDClick);
  bootRP_SPI->OnClick = Handler(&TForm1::bootRP_SPIClick);
  Button1->OnClick = Handler(&TForm1::Button1Click);
  Button2->OnClick = Handler(&TForm1::Button2Click);
  Button3->OnClick = Handler(&TForm1::Button3Click);
  FileListBox1->OnDblClick = Handler(&TForm1::FileListBox1DblClick);
  FileListBox1->OnChange = Handler(&TForm1::FileListBox1Change);
  ClearImage->OnClick = Handler(&TForm1::ClearImageClick);
  ExportImage->OnClick = Handler(&TForm1::ExportImageClick);
  Button4->OnClick = Handler(&TForm1::Button4Click);
  About1->OnClick = Handler(&TForm1::About1Click);
  Quit1->OnClick = Handler(&TForm1::Quit1Click);
  RemoveFromImage1->OnClick = Handler(&TForm1::RemoveFromImage1Click);
  MoveUp1->OnClick = Handler(&TForm1::MoveUp1Click);
  MoveDown1->OnClick = Handler(&TForm1::MoveDown1Click);
  // The list box reports keys, dragged rows and dropped paths as separate events, next to the
  // commands of its context menu above.
  ListBox1->OnKeyDown = Handler(&TForm1::ListBox1KeyDown);
  ListBox1->OnDragRows = Handler(&TForm1::ListBox1DragRows);
  ListBox1->OnDropPaths = Handler(&TForm1::ListBox1DropPaths);
  OpenImage1->OnClick = Handler(&TForm1::OpenImage1Click);
  OpenImageList1->OnClick = Handler(&TForm1::OpenImageList1Click);
  SaveImageList1->OnClick = Handler(&TForm1::SaveImageList1Click);
  PlayerFirmwareFolder1->OnClick = Handler(&TForm1::PlayerFirmwareFolder1Click);
}

// Turns a method into a function without arguments that an event can hold. The flag is read when
// the event arrives, not when it is connected, so setting eventsHeld_ silences every connected
// event at once, and clearing it brings them back. An event that comes while it is set is dropped,
// not run later. The function captures this, so the form must outlive whatever holds it.
std::function<void()> TForm1::Handler(void (TForm1::*handler)()) {
  return [this, handler] {
    if (!eventsHeld_) runner_.Run([this, handler] { (this->*handler)(); });
  };
}

}  // namespace imagegen::ui
