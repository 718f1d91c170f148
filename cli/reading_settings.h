// The device settings that verify and extract read an image with: those found for the image,
// under the device options given.
#pragma once

#include <string>

#include "check/image_settings.h"
#include "cli/options.h"

namespace imagegen::cli {

// Finds the image's settings (its report, else its bytes), lets the options given replace what
// they name, and prints which settings were used and where they came from.
FoundSettings SettingsForReading(const std::string& imagePath, const DeviceOptions& given);

}  // namespace imagegen::cli
