// The boot content at the start of the device: boot code, and for NAND the header with the
// device's parameters.
#pragma once

#include <cstdint>
#include <string>

#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/image_files.h"
#include "model/player_firmware.h"
#include "output/image_plan.h"

namespace imagegen {

// Refuses (UserError) a custom boot code file that is a folder, a pipe or a device: reading it
// could block, and nothing in it is boot code. A missing file is left to PrepareBootArea.
void RefuseBootFileOfWrongKind(const DeviceSettings& settings);

// Fills the 16,384 bytes of content with the boot content for the settings: no code, the
// custom boot file, or the built-in player's firmware (which the plan found: firmware); then for
// NAND the NandBootHeader over its start. A missing boot file, or the SPI player's volume not at
// sector 32, is added to notices, and the content is made all the same. Throws FileError when the
// boot file cannot be read, ConversionError for a bad access time (NAND), InternalError for a
// built-in player without its firmware.
void PrepareBootArea(const DeviceSettings& settings, const DeviceLayout& layout,
                     const PlayerFirmware* firmware, uint8_t* content,
                     std::vector<WriteNotice>& notices);

// The warning shown when the built-in SPI player would not find the volume at sector 32.
std::string SpiStartSectorWarning(int32_t diskStartSector);

}  // namespace imagegen
