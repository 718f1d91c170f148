// The chip's player firmware that the two built-in boot choices put at the start of the device.
// It is not ours to ship: the user gives the folder that holds rp_spi.img and rp_nand.img, and a
// file is taken only when its size and leading bytes are those of the firmware.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/device_settings.h"

namespace imagegen {

struct PlayerFirmwareKind {
  BootChoice choice;
  const char* fileName;  // "rp_spi.img"
  const char* title;     // "the built-in SPI player"
  size_t size;
  uint8_t leading[16];  // what the chip's boot ROM reads first
};

// The firmware that choice puts into the boot area, or nullptr for no boot code and a boot file.
const PlayerFirmwareKind* FirmwareKindOf(BootChoice choice);

// One firmware file as it was found.
struct PlayerFirmware {
  const PlayerFirmwareKind* kind = nullptr;
  std::string path;  // the file it was read from; empty when built into the program
  std::vector<uint8_t> bytes;
  std::string sha256;  // 64 hexadecimal digits
  // "/fw/rp_spi.img (SHA-256 0123456789abcdef)", or "rp_spi.img built into the program (…)".
  std::string Traced() const;
};

// How the messages tell the user to give the folder.
inline constexpr char kFirmwareHintCommandLine[] =
    "give the folder that holds it with --firmware DIR (or firmware = DIR in the list file)";
inline constexpr char kFirmwareHintWindow[] =
    "choose the folder that holds it with File > Player Firmware Folder...";

// Empty when bytes can be the kind's firmware; otherwise what is wrong, "has 800 bytes, but
// rp_spi.img has exactly 812".
std::string FirmwareProblem(const PlayerFirmwareKind& kind, const std::vector<uint8_t>& bytes);

// Where the firmware is looked for, in order: the folder given (then that one alone); otherwise
// the folder the user chose in the window, and the installation's folders. Firmware built into
// the program comes after the user's choice.
std::vector<std::string> FirmwareFolders(const std::string& givenFolder);
bool FirmwareBuiltIn();
// What --version and the About box say of it.
const char* FirmwareBuildText();

// The kind's firmware from the first place that has its file: nothing when none has it. A file
// found that is not the firmware throws UserError naming it and what is wrong.
std::optional<PlayerFirmware> FindPlayerFirmware(const PlayerFirmwareKind& kind,
                                                 const std::string& givenFolder);

// "The built-in player rp_spi needs its firmware rp_spi.img, which is in none of the folders
// searched (…); " and the hint.
std::string MissingFirmwareMessage(const PlayerFirmwareKind& kind, const std::string& givenFolder,
                                   const char* hint);

// The firmware that the settings' boot choice needs, or nothing when it needs none. Throws
// UserError, ending with hint (how the face lets the user give the folder), when it is not
// found or not right.
std::optional<PlayerFirmware> FirmwareForWrite(const DeviceSettings& settings,
                                               const char* hint = kFirmwareHintCommandLine);

// The folder chosen in the window, remembered for the user between runs; empty when none.
std::string RememberedFirmwareFolder();
// Remembers folder for the user (FileError when the settings file cannot be written).
void RememberFirmwareFolder(const std::string& folder);

}  // namespace imagegen
