// The device settings as words: one vocabulary for the command line's device options
// ("--size 16M") and the settings lines of an image list file ("size = 16M").
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/device_settings.h"

namespace imagegen {

enum class DeviceOption {
  memory,
  size,
  block,
  page,
  startSector,
  accessTime,
  boot,
  preset,
  firmware
};
constexpr int kDeviceOptionCount = 9;

// The option's name without the command line's "--": "memory", "start-sector".
const char* DeviceOptionName(DeviceOption option);
// The option of that name, or none.
std::optional<DeviceOption> FindDeviceOption(std::string_view name);

// Settings given by name over settings that come from elsewhere (the window's defaults, or a
// list file under the command line's options). Only what was given replaces the base.
struct DeviceOptions {
  DeviceSettings settings;  // the given values; the others keep the window's defaults
  std::array<bool, kDeviceOptionCount> given{};
  bool Given(DeviceOption option) const { return given[int(option)]; }
};

// Reads value as the option's value into options. Throws UserError saying what the value may be.
void SetDeviceOption(DeviceOptions& options, DeviceOption option, const std::string& value);

// The settings that options give over base, tied together as the window's controls tie them: the
// built-in SPI player's preset fills in what is not given, the built-in NAND player selects NAND
// memory unless memory is given, and SPI memory has small pages.
DeviceSettings ApplyDeviceOptions(const DeviceOptions& options, const DeviceSettings& base);

// The value text that SetDeviceOption reads back as the same setting: "spi", "16 MBytes", the
// boot file's name. Empty for the start sector when it is not forced, and for the preset.
std::string DeviceOptionValue(const DeviceSettings& settings, DeviceOption option);

// "512 MBytes", "512M", "512MB", "1G", "16K", "512B" -> sizeIndex; UserError otherwise.
int ParseSizeIndex(const std::string& text);
// "128 KBytes", "128K", "1M", "512B" -> blockIndex; UserError otherwise.
int ParseBlockIndex(const std::string& text);

}  // namespace imagegen
