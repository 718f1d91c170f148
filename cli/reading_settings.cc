/*
 * Lays the device options given over the settings found for an image, and prints the outcome with
 * its source before returning it.
 */
#include "cli/reading_settings.h"

#include <cstdio>

#include "cli/printing.h"

namespace imagegen::cli {

FoundSettings SettingsForReading(const std::string& imagePath, const DeviceOptions& given) {
  const std::string folder =
      given.Given(DeviceOption::firmware) ? given.settings.firmwareFolder : std::string();
  FoundSettings found = FindImageSettings(imagePath, folder);
  // Done before the summary is printed, so that it tells the settings in force.
  found.settings = ResolveDeviceOptions(given, found.settings);
  const bool bootGiven = given.Given(DeviceOption::boot) || given.Given(DeviceOption::preset);
  // Naming boot code by --boot or --preset clears the flag, which verify otherwise hands to the
  // check as bootContentFromImage.
  found.bootCodeUnnamed = found.bootCodeUnnamed && !bootGiven;
  bool anyGiven = false;
  for (bool option : given.given) anyGiven = anyGiven || option;
  const std::string under = anyGiven ? ", under the options given" : "";
  if (found.found())
    Print("Device settings from %s%s: %s.\n", found.source.c_str(), under.c_str(),
          SettingsSummary(found).c_str());
  else
    Print(
        "Device settings: the defaults%s, since no report lies beside the image and no volume "
        "was found in its first 4 MBytes: %s.\n",
        under.c_str(), SettingsSummary(found).c_str());
  return found;
}

}  // namespace imagegen::cli
