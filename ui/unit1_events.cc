// The window's event handlers.
#include "model/errors.h"
#include "model/megabytes_text.h"
#include "model/source_file.h"
#include "output/image_writer.h"
#include "output/spare_image.h"
#include "ui/display/layout_texts.h"
#include "ui/unit1.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// "Size: 1.0M (2048 sectors) (fits to device)": the size in MB with one decimal and the
// locale's decimal separator.
std::string FileSizeText(int32_t sectors, int32_t freeSectors) {
  return "Size: " + MegabytesText(sectors, 1, LocaleDecimalSeparator()) + "M (" +
         std::to_string(sectors) + " sectors)" +
         (sectors <= freeSectors ? " (fits to device)" : " (does not fit to device)");
}

}  // namespace

DeviceSettings TForm1::CurrentSettings() const {
  DeviceSettings settings;
  settings.memoryKind = isSPI->Checked() ? MemoryKind::spi : MemoryKind::nand;
  settings.sizeIndex = ComboBox1->ItemIndex();
  settings.blockIndex = ComboBox2->ItemIndex();
  settings.pageKind = ComboBox3->ItemIndex() == 0 ? PageKind::small : PageKind::large;
  settings.forceStart = Override16k->Checked();
  settings.forcedStartText = ManualFatStartSector->Text();
  settings.accessTimeText = eNandTime->Text();
  if (emptyBoot->Checked()) settings.bootChoice = BootChoice::emptyBoot;
  if (bootFile->Checked()) settings.bootChoice = BootChoice::bootFile;
  if (bootRP_SPI->Checked()) settings.bootChoice = BootChoice::bootRP_SPI;
  if (bootRP_NAND->Checked()) settings.bootChoice = BootChoice::bootRP_NAND;
  settings.bootFileName = platform_.LocalPath(imgfilename->Text());
  return settings;
}

void TForm1::RecalcLayout() {
  imagegen::RecalcLayout(CurrentSettings(), imageList_, layout_, *this);
}

void TForm1::Select(RadioButton* button) {
  button->Select();
  runner_.RethrowPending();
}

void TForm1::FormCreate() {
  ComboBox1->SetItemIndex(20);
  ComboBox2->SetItemIndex(8);
  ComboBox3->SetItemIndex(1);
  RecalcLayout();
}

void TForm1::isNandClick() { ComboBox3->SetEnabled(true); }

void TForm1::isSPIClick() {
  ComboBox3->SetEnabled(false);
  ComboBox3->SetItemIndex(0);
  RecalcLayout();
}

void TForm1::Override16kClick() { RecalcLayout(); }
void TForm1::ComboBox1Change() { RecalcLayout(); }
void TForm1::ComboBox2Change() { RecalcLayout(); }
void TForm1::ComboBox3Change() { RecalcLayout(); }

void TForm1::DirectoryListBox1Change() {
  FileListBox1->SetDirectory(DirectoryListBox1->Directory());
}

void TForm1::About1Click() { ShowMessage(kAboutText + std::string(FirmwareBuildText()) + "\r"); }

void TForm1::AddAllClick() {
  // Held, not copied: a re-read of the folder while the work runs leaves these names as they are.
  const std::shared_ptr<const std::vector<std::string>> names = FileListBox1->LocalNames();
  AddAllFiles(platform_.LocalPath(DirectoryListBox1->Directory()), *names, imageList_, layout_,
              *this);
}

void TForm1::bootRP_NANDClick() {
  Select(isNand);
  ReportMissingFirmware(BootChoice::bootRP_NAND);
}

void TForm1::bootRP_SPIClick() {
  Select(isSPI);
  ComboBox2->SetItemIndex(3);   // "4 KBytes"
  ComboBox1->SetItemIndex(15);  // "16 MBytes"
  RecalcLayout();
  ReportMissingFirmware(BootChoice::bootRP_SPI);
}

void TForm1::OpenDrive(char letter) {
  const DriveFolder drive = platform_.Drive(letter);
  if (drive.path.empty())
    throw FileError("Drive not ready", std::string(1, letter) + ":\\", drive.notReadyReason);
  DirectoryListBox1->SetDirectory(drive.path);
  runner_.RethrowPending();
}

void TForm1::Button1Click() { OpenDrive('C'); }
void TForm1::Button2Click() { OpenDrive('D'); }

void TForm1::Button3Click() {
  Button3->SetToolTip(platform_.Drive('E').toolTip);  // volumes come and go while it runs
  OpenDrive('E');
}

void TForm1::FileListBox1DblClick() {
  AddOneFile(platform_.LocalPath(FileListBox1->FileName()), imageList_, layout_, *this);
}

void TForm1::FileListBox1Change() {
  const std::string path = FileListBox1->FileName();
  if (!path.empty()) Label12->SetText(path);
  const int32_t sectors = CountSectors(platform_.LocalPath(path), layout_);
  Label13->SetText(sectors > 0 ? FileSizeText(sectors, layout_.freeSectors) : std::string());
}

void TForm1::ClearImageClick() {
  imagegen::ClearImage(CurrentSettings(), imageList_, layout_, *this);
  ShowImageListLines();
}

void TForm1::ExportImageClick() {
  FirmwareForWrite();  // no image name is asked for an image that cannot be made
  if (!SaveDialog1.Execute(dialogs_)) return;
  const std::string path = SaveDialog1.FileName;
  // The dialog's picture goes before the work starts, which keeps the event loop from painting.
  window_->PaintNow();
  const ImagePlan plan =
      WriteImageFiles(path, CurrentSettings(), imageList_, layout_, tables_, *this, clock_);
  ShowFirmwareUsed(path, plan.firmware);
  // The new image and its report show in the file list when they went into its folder.
  FileListBox1->Reread();
  ClearImageClick();
  SetApplicationTitle(kApplicationTitle);
}

void TForm1::Button4Click() {
  if (!OpenDialog1.Execute(dialogs_)) return;
  bootFile->Select();
  imgfilename->SetText(platform_.ShownPath(OpenDialog1.FileName));
}

void TForm1::Quit1Click() { window_->Close(); }

}  // namespace imagegen::ui
