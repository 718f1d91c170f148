/*
 * Builds the group box of boot code choices and carries the choice between its radio buttons and
 * DeviceSettings in both directions. A click on a built-in player first hands the choice to the
 * callback, then looks for that player's firmware and reports it when it is not found. A newly
 * chosen firmware folder must pass the same lookup before it is remembered, and it lets those
 * reports appear again. The check before a write reads the controls afresh and leaves the user's
 * consent in a flag.
 */
#include "ui/firmware_panel.h"

#include "model/errors.h"
#include "model/image_files.h"
#include "model/player_firmware.h"
#include "model/source_file.h"
#include "os/user_folders.h"
#include "ui/remembered_folders.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// The folder kept for the firmware, else the user's documents, as the file dialogs start.
std::string FirmwareDialogStart() {
  const std::string kept = RememberedFirmwareFolder();
  return kept.empty() ? os::UserDocumentsFolder() : kept;
}

}  // namespace

// The panel keeps services by reference, so it must outlive the panel. Clicks do nothing here
// until ConnectEvents has run.
FirmwarePanel::FirmwarePanel(Container& client, const WindowServices& services,
                             std::function<void(BootChoice)> playerChosen)
    : services_(services), playerChosen_(std::move(playerChosen)) {
  firmwareBox = &client.AddGroupBox(Place("GroupBox2", 8, 4, 322, 156), " Firmware options ");
  Container& box = firmwareBox->ClientArea();
  noBootCode = &box.AddRadioButton(Place("emptyBoot", 10, 20, 306, 17),
                                   "No boot code in flash  (for debugging with emulator)");
  customBootCode = &box.AddRadioButton(Place("bootFile", 10, 39, 306, 17),
                                       "Custom or self-compiled boot code from file:");
  // Selected before any handler is connected, so this starting choice does not reach
  // playerChosen_.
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
  bootFileDialog.filter = kOpenFilter;
}

void FirmwarePanel::ConnectEvents() {
  chooseBootFileButton->OnClick = services_.Handler(*this, &FirmwarePanel::ChooseBootFileClick);
  nandPlayerBoot->OnClick = services_.Handler(*this, &FirmwarePanel::NandPlayerBootClick);
  spiPlayerBoot->OnClick = services_.Handler(*this, &FirmwarePanel::SpiPlayerBootClick);
}

// With no button checked, bootChoice keeps the value the caller put there. The file name is read
// whatever the choice, so it is filled in for a built-in player too.
void FirmwarePanel::ReadSettings(DeviceSettings& settings) const {
  if (noBootCode->Checked()) settings.bootChoice = BootChoice::emptyBoot;
  if (customBootCode->Checked()) settings.bootChoice = BootChoice::bootFile;
  if (spiPlayerBoot->Checked()) settings.bootChoice = BootChoice::bootRP_SPI;
  if (nandPlayerBoot->Checked()) settings.bootChoice = BootChoice::bootRP_NAND;
  settings.bootFileName = services_.platform.LocalPath(bootFileEdit->Text());
}

void FirmwarePanel::ShowSettings(const DeviceSettings& settings) {
  switch (settings.bootChoice) {
    case BootChoice::emptyBoot:
      return noBootCode->Select();
    case BootChoice::bootFile:
      customBootCode->Select();
      // Only this choice touches the edit; with the others the name typed earlier stays in it.
      return bootFileEdit->SetText(services_.platform.ShownPath(settings.bootFileName));
    case BootChoice::bootRP_SPI:
      return spiPlayerBoot->Select();
    case BootChoice::bootRP_NAND:
      return nandPlayerBoot->Select();
  }
}

void FirmwarePanel::ChooseBootFileClick() {
  if (!AskInRememberedFolder(bootFileDialog, services_.dialogs, kBootFileFolderSetting)) return;
  // The file counts only with this choice, so picking one selects the button as well. A cancelled
  // dialog has returned already and changes neither.
  customBootCode->Select();
  bootFileEdit->SetText(services_.platform.ShownPath(bootFileDialog.fileName));
}

void FirmwarePanel::NandPlayerBootClick() {
  // The choice is passed on before the firmware is looked for, so missing firmware does not hold
  // it back.
  playerChosen_(BootChoice::bootRP_NAND);
  ReportMissingFirmware(BootChoice::bootRP_NAND);
}

void FirmwarePanel::SpiPlayerBootClick() {
  playerChosen_(BootChoice::bootRP_SPI);
  ReportMissingFirmware(BootChoice::bootRP_SPI);
}

void FirmwarePanel::PlayerFirmwareFolderClick() {
  const std::optional<std::string> chosen =
      services_.dialogs.AskFolder("Player Firmware Folder", FirmwareDialogStart());
  if (!chosen) return;
  // The folder is checked before it is remembered: a wrong file there is named now, not when
  // an image is written.
  std::string found;
  for (const BootChoice choice : {BootChoice::bootRP_SPI, BootChoice::bootRP_NAND}) {
    if (const std::optional<PlayerFirmware> firmware =
            FindPlayerFirmware(*FirmwareKindOf(choice), *chosen))
      found += firmware->Traced() + "\r";
  }
  const Platform& platform = services_.platform;
  // One firmware of the two is enough: a folder with rp_spi.img alone gives one line in found and
  // is accepted. Throwing here leaves the folder remembered before in place.
  if (found.empty())
    throw UserError("The folder " + platform.ShownPath(*chosen) +
                    " holds neither rp_spi.img nor rp_nand.img; choose the folder that holds "
                    "the player firmware");
  RememberFirmwareFolder(*chosen);
  // Both reports are armed again: if the new folder lacks rp_nand.img, the next click on that
  // player says so, even if it was said before.
  missingFirmwareShown_[0] = missingFirmwareShown_[1] = false;
  services_.ShowMessage("The built-in players take their firmware from " +
                        platform.ShownPath(*chosen) + ":\r" + found);
}

// The choice must be a built-in player, since the result of FirmwareKindOf is dereferenced
// unchecked.
void FirmwarePanel::ReportMissingFirmware(BootChoice choice) {
  const PlayerFirmwareKind& kind = *FirmwareKindOf(choice);
  bool& shown = missingFirmwareShown_[choice == BootChoice::bootRP_SPI ? 0 : 1];
  // Firmware that is found leaves the flag unset, so if it goes missing later, that is still
  // reported once.
  if (shown || FindPlayerFirmware(kind, "")) return;
  shown = true;
  services_.ShowMessage(MissingFirmwareMessage(kind, "", kFirmwareHintWindow));
}

bool FirmwarePanel::WriteWithoutMissingBootCode() {
  // Cleared on each call, so that consent given for one write does not silence the notice of the
  // next.
  missingBootCodeAccepted_ = false;
  DeviceSettings settings;
  ReadSettings(settings);
  if (settings.bootChoice != BootChoice::bootFile) return true;
  // A folder, a pipe or a device of that name is refused by the write itself.
  if (KindOfFile(settings.bootFileName) != FileKind::missing) return true;
  services_.ShowMessage(std::string(kMissingBootFileMessage) + ": " + settings.bootFileName);
  if (!services_.dialogs.AskYesNo(services_.platform.Title(), kWriteWithoutBootCode)) return false;
  // The write itself comes upon the missing file again; the user has read that message already.
  missingBootCodeAccepted_ = true;
  return true;
}

}  // namespace imagegen::ui
