// The device settings an image was written with, found without asking the user: from the build
// report beside the image when there is one, else from the image's own bytes (the volume's boot
// sector, the FAT's length and, on NAND, the boot header).
#pragma once

#include <string>

#include "check/image_check.h"
#include "model/device_settings.h"

namespace imagegen {

struct FoundSettings {
  DeviceSettings settings;  // the window's defaults where nothing told otherwise
  // In words: "the report player.img.report.txt" or "the image's own bytes"; empty when neither
  // told the settings.
  std::string source;
  // The boot area holds boot code that neither a file named in the report nor a player's
  // firmware accounts for: there is nothing to compare it with but itself.
  bool bootCodeUnnamed = false;
  bool found() const { return !source.empty(); }
};

// Finds the settings of the image file (a plain image, or a dump of 528-byte sectors). A
// built-in player is recognised by its firmware in firmwareFolder, else where the user keeps
// it. A report that does not describe this image's volume is passed over for the image's
// bytes. Throws FileError when the image cannot be read.
FoundSettings FindImageSettings(const std::string& imagePath, const std::string& firmwareFolder);

// The settings in one line: "NAND, 16 MBytes, 4 KBytes blocks, Small Page (512 B), volume at
// sector 32, access time 70 ns, boot code rp_spi"; the boot code is "of its own" when it is
// unnamed.
std::string SettingsSummary(const FoundSettings& found);

}  // namespace imagegen
