// The player firmware built into the program by a packager who may ship it
// (-DIMAGEGEN_PLAYER_FIRMWARE=DIR); a build without it holds none.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imagegen {

struct BuiltInFirmwareBytes {
  const uint8_t* data = nullptr;  // nullptr when the build holds none
  size_t size = 0;
};

extern const BuiltInFirmwareBytes kBuiltInSpiFirmware;
extern const BuiltInFirmwareBytes kBuiltInNandFirmware;

}  // namespace imagegen
