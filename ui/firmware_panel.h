// The "Firmware options" panel: which boot code goes into the image (none, a file of the user's,
// or a built-in player's firmware), the custom boot code file, and the built-in players' firmware
// folder (File > "Player Firmware Folder..."). It says once when a built-in player's firmware is
// not there, and asks before a write whose custom boot code file is missing.
#pragma once

#include <functional>

#include "model/device_settings.h"
#include "ui/window_services.h"

namespace imagegen::ui {

class FirmwarePanel {
 public:
  // playerChosen: a built-in player was chosen, whose memory the device takes.
  FirmwarePanel(Container& client, const WindowServices& services,
                std::function<void(BootChoice)> playerChosen);
  void ConnectEvents();

  // The boot code chosen, into settings.
  void ReadSettings(DeviceSettings& settings) const;
  // Shows the boot code of settings; the caller holds the events.
  void ShowSettings(const DeviceSettings& settings);

  void ChooseBootFileClick();
  void NandPlayerBootClick();
  void SpiPlayerBootClick();
  void PlayerFirmwareFolderClick();
  // Asks before a write whose custom boot code file is missing; false when the user says no.
  bool WriteWithoutMissingBootCode();
  // The user chose to write without the missing boot code file: the write's own notice of it
  // is not shown again.
  bool MissingBootCodeAccepted() const { return missingBootCodeAccepted_; }

  // The controls, by role; each placed under the window's rules' name for it.
  GroupBox* firmwareBox;
  RadioButton* noBootCode;
  RadioButton* customBootCode;
  Edit* bootFileEdit;            // the custom boot code file
  Button* chooseBootFileButton;  // "...": chooses the custom boot code file
  RadioButton* spiPlayerBoot;
  Label* spiPlayerHint;  // hint under spiPlayerBoot: the SPI memories the player knows
  RadioButton* nandPlayerBoot;
  Label* nandPlayerHint;  // hint under nandPlayerBoot
  OpenFileDialog bootFileDialog;

 private:
  // For a built-in player without its firmware: says where it was looked for and how to give
  // it, once for each player until a folder is chosen.
  void ReportMissingFirmware(BootChoice choice);

  const WindowServices& services_;
  std::function<void(BootChoice)> playerChosen_;
  bool missingFirmwareShown_[2] = {false, false};  // rp_spi, rp_nand
  bool missingBootCodeAccepted_ = false;
};

}  // namespace imagegen::ui
