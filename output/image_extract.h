// Taking the files out of an image, or a chip's dump, into a folder, with the image list file
// that makes the same image again: each file under its 8.3 name, in directory order.
#pragma once

#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/hooks.h"
#include "output/image_check.h"

namespace imagegen {

inline const std::string kExtractedListName = "image.list";
inline const std::string kExtractedBootName = "boot.img";

struct ExtractRequest {
  std::string imagePath;
  std::string folder;       // made when it is not there
  DeviceSettings settings;  // the device the image was written for
  // settings.bootChoice names the boot content to check the boot area against; when not
  // given, the boot area itself says which it is.
  bool bootGiven = false;
  bool force = false;  // take out what can be read from a damaged image
};

struct ExtractResult {
  ImageCheck check;
  bool extracted = false;          // false: a damaged image refused, nothing written
  DeviceSettings listSettings;     // as the list file holds them
  std::vector<std::string> files;  // the names written into the folder, in directory order
  std::string bootCodePath;        // the boot code file taken out of the boot area, or empty
  // Which player firmware the boot area matched, or what it was compared with in vain.
  std::string bootRecognition;
  std::string listPath;
  std::vector<std::string> notTaken;  // with force: what could not be read, one sentence each
};

// Checks the image as verify does (without sources), then writes its files, a boot code file
// when the boot area holds one, and the list file. Writes nothing when a file of the folder
// would be replaced, or when a name cannot be a file name in the list (UserError); each file is
// written under a temporary name and moved into place when complete. Throws FileError when
// the image cannot be read or a file cannot be written.
ExtractResult ExtractImage(const ExtractRequest& request, Hooks& hooks);

}  // namespace imagegen
