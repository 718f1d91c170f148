// A custom boot code file that is not there: the window says so before anything is written and
// lets the user choose between an image without boot code and no image at all.
#include "model/image_files.h"
#include "model/source_file.h"
#include "ui/main_window.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

bool MainWindow::WriteWithoutMissingBootCode() {
  missingBootCodeAccepted_ = false;
  const DeviceSettings settings = CurrentSettings();
  if (settings.bootChoice != BootChoice::bootFile) return true;
  // A folder, a pipe or a device of that name is refused by the write itself.
  if (KindOfFile(settings.bootFileName) != FileKind::missing) return true;
  const std::string message = std::string(kMissingBootFileMessage) + ": " + settings.bootFileName;
  ShowMessage(message);
  if (!dialogs_.AskYesNo(platform_.Title(), kWriteWithoutBootCode)) return false;
  // The write itself comes upon the missing file again; the user has read that message already.
  missingBootCodeAccepted_ = true;
  return true;
}

}  // namespace imagegen::ui
