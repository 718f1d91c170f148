// The window from the keyboard: Alt and a letter for the buttons and the boxes, Ctrl and a letter
// for the commands of the File menu, F1 for a window of the keys and the steps to an image.
#include "ui/main_window.h"

namespace imagegen::ui {

namespace {

// Lines end with a carriage return, as every message's do.
constexpr char kKeysAndSteps[] =
    "Steps to an image:\r"
    "1. Storage Device Parameters (Alt+S): the memory, its size, block and page size.\r"
    "2. Firmware options (Alt+O): the boot code. A built-in player needs the chip's firmware,\r"
    "    rp_spi.img or rp_nand.img: File > Player Firmware Folder... says where you keep it.\r"
    "3. Browse to the songs; Enter, Add (Alt+D) or a double click adds the chosen files\r"
    "    (Ctrl+A, Shift+click and Ctrl+click choose several), Add All (Alt+A) the whole folder.\r"
    "    Songs that are not Ogg Vorbis (WAV, FLAC, MP3, ...): File > Add and Convert Audio...\r"
    "    converts and adds them.\r"
    "4. Files on Image: the playback order. Delete removes, Ctrl+Up and Ctrl+Down move,\r"
    "    dragging moves too.\r"
    "5. Write Image File (Ctrl+W): the image, its report and its spare-area copy.\r"
    "\r"
    "Keys:\r"
    "Ctrl+O  Open Image List...\r"
    "Ctrl+S  Save Image List...\r"
    "Ctrl+W  Write Image File...; Escape cancels the write\r"
    "%QUIT%\r"
    "Ctrl+Z  Undo the last remove, move or clear of the image list\r"
    "Tab  the next control; Alt+C  Clear Image\r"
    "F1  this window\r"
    "\r"
    "More in the README that comes with the program.\r";

}  // namespace

void MainWindow::AddKeyboardAccess() {
  firmware_->firmwareBox->SetAccessKey('o');
  device_->deviceBox->SetAccessKey('S');
  browser_->addAllButton->SetAccessKey('A');
  browser_->addButton->SetAccessKey('d');
  clearImageButton->SetAccessKey('C');
  writing_->writeImageButton->SetAccessKey('W');
  openListItem->SetShortcut("Ctrl+O");
  saveListItem->SetShortcut("Ctrl+S");
  writeImageItem->SetShortcut("Ctrl+W");
  cancelWriteItem->SetShortcut("Esc");
  quitItem->SetShortcut(platform_.QuitItem().shortcut);
  keysItem->SetShortcut("F1");
  undoItem->SetShortcut("Ctrl+Z");
  cancelOpeningItem->SetShortcut("Esc");
  // The image list takes these keys itself; its menu shows them.
  removeItem->SetShortcut("Del");
  moveUpItem->SetShortcut("Ctrl+Up");
  moveDownItem->SetShortcut("Ctrl+Down");
}

void MainWindow::KeysAndStepsClick() {
  // The quit command's key and name are the system's own ("Ctrl+Q  Quit", "Alt+F4  Exit").
  std::string text = kKeysAndSteps;
  const QuitCommand quit = platform_.QuitItem();
  text.replace(text.find("%QUIT%"), 6, quit.shortcut + "  " + quit.text.text);
  dialogs_.ShowMessage("Keys and Steps", text);
}

}  // namespace imagegen::ui
