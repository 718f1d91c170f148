/*
 * Gathers what decides whether an image may be burned: the settings it was made with, the full
 * check of its contents, and the kind of memory it is meant for. A single fault sentence carries
 * the verdict, and the first reason found is kept.
 */
#include "burn/image_for_burning.h"

#include "model/device_layout.h"

namespace imagegen::burn {

int64_t DeviceBytes(const DeviceSettings& settings) {
  DeviceLayout layout;
  RecalcLayout(settings, 0, 0, layout);
  // The cast comes before the multiplication, so a device of 2 GiB or more still gets its size
  // right.
  return int64_t(layout.totalSectors) * kSectorBytes;
}

ImageForBurning CheckImageForBurning(const std::string& imagePath, ProgressSink& progress) {
  ImageForBurning image;
  image.found = FindImageSettings(imagePath, image.found.settings.firmwareFolder);
  if (!image.found.found()) {
    image.fault = "Neither a report beside it nor its own bytes tell the device it was made for";
    return image;
  }
  CheckOptions options;
  options.bootContentFromImage = image.found.bootCodeUnnamed;
  image.check = CheckImage(imagePath, image.found.settings, std::nullopt, progress, options);
  image.fault = image.check.fault;
  // Both refusals below need an empty fault, so a fault from the check is not replaced by them.
  if (image.fault.empty() && image.found.settings.memoryKind != MemoryKind::spi)
    image.fault =
        "It was made for NAND flash, which goes to a NAND programmer with its spare "
        "copy; write the image for SPI flash to burn it onto an SPI chip";
  if (image.check.spareDump && image.fault.empty())
    image.fault =
        "It is a dump with spare bytes (528-byte sectors), which goes to a NAND "
        "programmer; an SPI chip takes the image itself";
  image.deviceBytes = DeviceBytes(image.found.settings);
  return image;
}

}  // namespace imagegen::burn
