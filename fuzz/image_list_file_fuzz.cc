// The image list reader on any text: it either reads the list or refuses it with a ListFileError,
// and a list it reads is written back, when a list can hold it, as text that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "model/image_list_file.h"

namespace {

const std::string kListPath = "/lists/a.list";

bool SameSettings(const imagegen::DeviceSettings& a, const imagegen::DeviceSettings& b) {
  return a.memoryKind == b.memoryKind && a.sizeIndex == b.sizeIndex &&
         a.blockIndex == b.blockIndex && a.pageKind == b.pageKind && a.forceStart == b.forceStart &&
         (!a.forceStart || a.forcedStartText == b.forcedStartText) &&
         a.accessTimeText == b.accessTimeText && a.bootChoice == b.bootChoice &&
         (a.bootChoice != imagegen::BootChoice::bootFile || a.bootFileName == b.bootFileName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  imagegen::ImageListFile file;
  try {
    file = imagegen::ParseImageListText(text, kListPath);
  } catch (const imagegen::ListFileError&) {
    return 0;
  }
  std::vector<std::string_view> paths;
  for (const imagegen::ListedFile& listed : file.files) paths.push_back(listed.path);
  std::string written;
  try {
    written = imagegen::ImageListText(file.settings, paths, kListPath);
  } catch (const imagegen::UserError&) {
    return 0;  // a path with a carriage return in it, which a list line cannot hold
  }
  const imagegen::ImageListFile again = imagegen::ParseImageListText(written, kListPath);
  if (!SameSettings(file.settings, again.settings)) std::abort();
  if (again.files.size() != file.files.size()) std::abort();
  for (size_t i = 0; i < file.files.size(); ++i) {
    if (again.files[i].path != file.files[i].path) std::abort();
  }
  return 0;
}
