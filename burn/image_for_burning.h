// The check an image passes before it is burned: its settings found as verify finds them (the
// report beside it, else its own bytes), then the whole image read back by our own reader.
// An image that fails it is never burned.
#pragma once

#include <cstdint>
#include <string>

#include "check/image_check.h"
#include "check/image_settings.h"
#include "model/device_settings.h"
#include "model/progress_sink.h"

namespace imagegen::burn {

struct ImageForBurning {
  FoundSettings found;
  ImageCheck check;
  int64_t deviceBytes = 0;  // the device size the image was made for
  std::string fault;        // why it may not be burned, in words; empty when it may
  bool ok() const { return fault.empty(); }
};

// Finds the image's settings and checks it, reporting its progress. Throws
// FileError when the image cannot be read.
ImageForBurning CheckImageForBurning(const std::string& imagePath, ProgressSink& progress);

// The bytes of the device that the settings describe.
int64_t DeviceBytes(const DeviceSettings& settings);

}  // namespace imagegen::burn
