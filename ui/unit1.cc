#include "ui/unit1.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

#include "ui/platform/drive_folders.h"
#include "ui/window_font.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

constexpr int kClientWidth = 846;
constexpr int kClientHeight = 494;
constexpr int kTextPixels = 10;
constexpr int kInfoPixels = 11;  // the bold file-information line

// Labels whose right end stays put while their text grows to the left.
TLabel* RightAlignedLabel(QWidget* parent, const char* name, int rightEnd, int top, int width) {
  auto* label = new TLabel(parent, name, name, rightEnd - width, top, width, 14);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

TForm1::TForm1(Application& application, Dialogs& dialogs)
    : application_(application),
      dialogs_(dialogs),
      runner_([this](const std::string& text) { dialogs_.ShowError(application_.Title(), text); },
              [this] { FlushDisplay(); }) {
  setObjectName("Form1");
  setWindowTitle(kWindowCaption);
  setFont(WindowFont(kTextPixels));
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  client->setFixedSize(kClientWidth, kClientHeight);
  setCentralWidget(client);

  CreateFirmwareOptions(client);
  CreateDeviceParameters(client);
  CreateBrowsing(client);
  CreateImageList(client);
  CreateMenus();
  SaveDialog1.FileName = kFirstImageName;
  SaveDialog1.Filter = kSaveFilter;
  OpenDialog1.Filter = kOpenFilter;

  // The user cannot resize the window by its edges.
  setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

  // Both directory controls start at the working directory, before any handler is connected.
  // A working directory removed under the program's feet leaves the home folder to start from.
  QString start = QDir::currentPath();
  if (!QFileInfo(start).isDir()) start = QDir::homePath();
  DirectoryListBox1->SetDirectory(start);
  // A folder that cannot be read leaves the file list empty, and the error box says why.
  runner_.Run([this] { FileListBox1->SetDirectory(DirectoryListBox1->Directory()); });
  ConnectEvents();
  application_.SetMainWindow(this);
  Handler (&TForm1::FormCreate)();
}

void TForm1::CreateFirmwareOptions(QWidget* client) {
  GroupBox2 = new TGroupBox(client, "GroupBox2", " Firmware options ", 8, 4, 322, 156);
  QWidget* box = GroupBox2;
  emptyBoot = new TRadioButton(
      box, "emptyBoot", "No boot code in flash  (for debugging with emulator)", 10, 20, 306, 17);
  bootFile = new TRadioButton(box, "bootFile", "Custom or self-compiled boot code from file:", 10,
                              39, 306, 17);
  bootFile->setChecked(true);
  imgfilename = new TEdit(box, "imgfilename", "myplayercode.img", 28, 59, 242, 20);
  Button4 = new TButton(box, "Button4", "...", 276, 58, 36, 22);
  bootRP_SPI = new TRadioButton(box, "bootRP_SPI", "Standard player with SPI memory (rp_spi)", 10,
                                85, 306, 17);
  Label15 = new TLabel(box, "Label15", "(for Winbond W25X16, EON EN25P16, Intel S33 etc) ", 28, 102,
                       288, 14);
  bootRP_NAND = new TRadioButton(
      box, "bootRP_NAND", "Standard player with Nand Flash memory (rp_nand)", 10, 118, 306, 17);
  Label4 = new TLabel(box, "Label4", "- for more nand-based options, see flashextras.zip", 28, 135,
                      288, 14);
}

void TForm1::CreateDeviceParameters(QWidget* client) {
  GroupBox1 = new TGroupBox(client, "GroupBox1", " Storage Device Parameters ", 8, 166, 322, 298);
  QWidget* box = GroupBox1;
  isNand = new TRadioButton(box, "isNand", "Nand Flash", 10, 20, 110, 17);
  isNand->setChecked(true);
  isSPI = new TRadioButton(box, "isSPI", "SPI Flash/Eeprom", 130, 20, 140, 17);

  std::vector<const char*> sizes, blocks;
  for (int i = 0; i < kSizeCount; ++i) sizes.push_back(SizeText(i));
  for (int i = 0; i < kBlockCount; ++i) blocks.push_back(BlockText(i));
  Label1 = new TLabel(box, "Label1", "Nominal Size:", 10, 51, 130, 14);
  ComboBox1 = new TComboBox(box, "ComboBox1", sizes, 146, 47, 122, 22);
  Label2 = new TLabel(box, "Label2", "Erasable Block Size:", 10, 79, 130, 14);
  ComboBox2 = new TComboBox(box, "ComboBox2", blocks, 146, 75, 122, 22);
  Label6 = new TLabel(box, "Label6", "Page Size:", 10, 107, 130, 14);
  ComboBox3 = new TComboBox(
      box, "ComboBox3", {PageText(PageKind::small), PageText(PageKind::large)}, 146, 103, 122, 22);
  Label11 = new TLabel(box, "Label11", "Bus Access Time ns", 10, 135, 130, 14);
  eNandTime = new TEdit(box, "eNandTime", "70", 146, 132, 122, 20);

  // The device figures, right-aligned with their right ends at x = 268.
  Label5 = new TLabel(box, "Label5", "Number of 512-byte Sectors:", 10, 165, 170, 14);
  Lsectors = RightAlignedLabel(box, "Lsectors", 268, 165, 90);
  Label7 = new TLabel(box, "Label7", "Number of Pages:", 10, 184, 170, 14);
  Lpages = RightAlignedLabel(box, "Lpages", 268, 184, 90);
  Label3 = new TLabel(box, "Label3", "Number of Erasable Blocks:", 10, 203, 170, 14);
  Lblocks = RightAlignedLabel(box, "Lblocks", 268, 203, 90);
  Area = new TLabel(box, "Area", "Reserved area before FAT image:", 10, 222, 166, 14);
  Lresblocks = RightAlignedLabel(box, "Lresblocks", 268, 222, 90);
  Label8 = new TLabel(box, "Label8", "(min. 16K) (for firmware and params)", 10, 239, 250, 14);

  Override16k =
      new TCheckBox(box, "Override16k", "Force FAT partition to start at sector", 10, 266, 220, 17);
  ManualFatStartSector = new TEdit(box, "ManualFatStartSector", "32", 232, 264, 36, 20);
}

void TForm1::CreateBrowsing(QWidget* client) {
  Button1 = new TButton(client, "Button1", "C:\\", 335, 8, 40, 22);
  Button2 = new TButton(client, "Button2", "D:\\", 379, 8, 40, 22);
  Button3 = new TButton(client, "Button3", "E:\\", 423, 8, 40, 22);
  Button1->setToolTip(DriveToolTip('C'));
  Button2->setToolTip(DriveToolTip('D'));
  Button3->setToolTip(DriveToolTip('E'));
  DirectoryListBox1 = new TDirectoryListBox(client, "DirectoryListBox1", 335, 34, 180, 176);
  Label9 = new TLabel(client, "Label9", "Double Click to Add (Ogg Vorbis) Files to Image", 522, 14,
                      314, 14);
  FileListBox1 = new TFileListBox(client, "FileListBox1", 522, 34, 314, 176);
  AddAll = new TButton(client, "AddAll", "Add All", 756, 214, 80, 24);
  Label12 = new TLabel(client, "Label12", kFileInfoHint, 335, 216, 415, 16);
  Label12->setFont(WindowFont(kInfoPixels, true));
  Label13 = new TLabel(client, "Label13", "", 335, 236, 415, 14);
}

void TForm1::CreateImageList(QWidget* client) {
  Label10 = new TLabel(client, "Label10", "Files on Image:", 335, 262, 76, 14);
  fatSectors = RightAlignedLabel(client, "fatSectors", 833, 262, 833 - 413);
  // The list shows the image list's lines; a line the image list no longer has (it was emptied
  // and the list is not yet told) shows empty.
  ListBox1 = new TListBox(client, "ListBox1", 335, 279, 501, 150, [this](int row) {
    return row < imageList_.count() ? QFile::decodeName(imageList_.Line(row).c_str()) : QString();
  });
  Image1 = LayoutView::CreateUsageBar(client, 335, 431);
  LFree = new TLabel(client, "LFree", "LFree", 335, 457, 280, 14);
  ClearImage = new TButton(client, "ClearImage", "Clear Image", 626, 454, 100, 22);
  ExportImage = new TButton(client, "ExportImage", "Write Image File", 730, 454, 106, 22);
  Label14 = new TLabel(client, "Label14", kStatusLine, 8, 478, 830, 14);
  Label14->setEnabled(false);
  layoutView_ = std::make_unique<LayoutView>(
      LayoutControls{Lsectors, Lpages, Lblocks, Lresblocks, LFree, fatSectors, Image1});
}

void TForm1::CreateMenus() {
  menuBar()->setObjectName("MainMenu1");
  File1 = menuBar()->addMenu("File");
  File1->setObjectName("File1");
  Quit1 = File1->addAction("Quit");
  Quit1->setObjectName("Quit1");
  Help1 = menuBar()->addMenu("Help");
  Help1->setObjectName("Help1");
  About1 = Help1->addAction("About");
  About1->setObjectName("About1");
}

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
  const std::function<void()> about = Handler(&TForm1::About1Click);
  connect(About1, &QAction::triggered, this, [about] { about(); });
  const std::function<void()> quit = Handler(&TForm1::Quit1Click);
  connect(Quit1, &QAction::triggered, this, [quit] { quit(); });
}

std::function<void()> TForm1::Handler(void (TForm1::*handler)()) {
  return [this, handler] { runner_.Run([this, handler] { (this->*handler)(); }); };
}

}  // namespace imagegen::ui
