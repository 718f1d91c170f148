// Taking the files out of an image, or a chip's dump, into a folder, with the image list file
// that makes the same image again: each file under its 8.3 name, or a plain file name made from
// it (ExtractedFileName), in directory order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "check/image_check.h"
#include "model/device_settings.h"
#include "model/progress_sink.h"

namespace imagegen {

inline const std::string kExtractedListName = "image.list";
inline const std::string kExtractedBootName = "boot.img";

using ListComparison = std::function<std::vector<std::string>(
    const std::string& listPath, const std::vector<std::string>& fileNames, const ImageBytes& image,
    const ImageCheck& check)>;

struct ExtractRequest {
  std::string imagePath;
  std::string folder;       // made when it is not there
  DeviceSettings settings;  // the device the image was written for
  // settings.bootChoice names the boot content to check the boot area against; when not
  // given, the boot area itself says which it is.
  bool bootGiven = false;
  bool force = false;  // take out what can be read from a damaged image
  // Plans the list file written and compares the plan with the image, one sentence for each
  // difference. Planning is the writer's, a floor beside this one: the caller passes it in
  // (the command line's CompareListWithImage). Without it nothing is compared and the result
  // never says the list makes the same image.
  ListComparison compareList;
};

struct ExtractResult {
  ImageCheck check;
  bool extracted = false;               // false: a damaged image refused, nothing written
  DeviceSettings listSettings;          // as the list file holds them
  std::vector<std::string> files;       // the names written into the folder, in directory order
  std::vector<std::string> shortNames;  // the 8.3 names of those files, as the image holds them
  std::string bootCodePath;             // the boot code file taken out of the boot area, or empty
  // Which player firmware the boot area matched, or what it was compared with in vain.
  std::string bootRecognition;
  std::string listPath;
  std::vector<std::string> notTaken;  // with force: what could not be read, one sentence each
  // How the image that the list writes differs from this one, one sentence each; compared only
  // when the image is sound and every file was taken out.
  std::vector<std::string> differences;
  bool sameImage = false;  // the list was planned and writes this very image
};

// Checks the image as verify does (without sources), then writes its files, a boot code file
// when the boot area holds one, and the list file; then plans the list as write --list does
// and compares the plan with the image. Writes nothing when a file of the folder would be
// replaced (UserError); each file is written under a temporary name and moved into place when
// complete. Throws FileError when the image cannot be read or a file cannot be written.
ExtractResult ExtractImage(const ExtractRequest& request, ProgressSink& progress);

}  // namespace imagegen
