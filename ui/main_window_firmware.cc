// The built-in players' firmware in the window: the folder the user keeps it in, what the
// window says when it is not there, and which file went into an image.
#include "model/errors.h"
#include "os/user_folders.h"
#include "ui/main_window.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// The folder kept for the firmware, else the user's documents, as the file dialogs start.
std::string FirmwareDialogStart() {
  const std::string kept = RememberedFirmwareFolder();
  return kept.empty() ? os::UserDocumentsFolder() : kept;
}

}  // namespace

void MainWindow::PlayerFirmwareFolderClick() {
  const std::optional<std::string> chosen =
      dialogs_.AskFolder("Player Firmware Folder", FirmwareDialogStart());
  if (!chosen) return;
  // The folder is checked before it is remembered: a wrong file there is named now, not when
  // an image is written.
  std::string found;
  for (const BootChoice choice : {BootChoice::bootRP_SPI, BootChoice::bootRP_NAND}) {
    if (const std::optional<PlayerFirmware> firmware =
            FindPlayerFirmware(*FirmwareKindOf(choice), *chosen))
      found += firmware->Traced() + "\r";
  }
  if (found.empty())
    throw UserError("The folder " + platform_.ShownPath(*chosen) +
                    " holds neither rp_spi.img nor rp_nand.img; choose the folder that holds "
                    "the player firmware");
  RememberFirmwareFolder(*chosen);
  missingFirmwareShown_[0] = missingFirmwareShown_[1] = false;
  ShowMessage("The built-in players take their firmware from " + platform_.ShownPath(*chosen) +
              ":\r" + found);
}

void MainWindow::ReportMissingFirmware(BootChoice choice) {
  const PlayerFirmwareKind& kind = *FirmwareKindOf(choice);
  bool& shown = missingFirmwareShown_[choice == BootChoice::bootRP_SPI ? 0 : 1];
  if (shown || FindPlayerFirmware(kind, "")) return;
  shown = true;
  ShowMessage(MissingFirmwareMessage(kind, "", kFirmwareHintWindow));
}

void MainWindow::ShowFirmwareUsed(const std::string& imagePath,
                                  const std::optional<PlayerFirmware>& used) {
  statusShowsSongs_ = false;  // what the write says stays when the list is emptied
  statusLine->SetText(used ? "Wrote " + platform_.ShownPath(imagePath) +
                                 " with the player firmware " + used->Traced()
                           : std::string(kStatusLine));
}

}  // namespace imagegen::ui
