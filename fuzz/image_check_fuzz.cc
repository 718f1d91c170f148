// The image reader of verify on any bytes: it never reads outside what it was given, never
// fails to name where a fault lies, and accepts only images whose length its chains explain.
// The input's last byte chooses the device; the bytes before it are the image.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "check/image_check.h"
#include "fuzz_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const imagegen::MemoryImageBytes image(data, size - 1);
  const imagegen::ImageCheck check =
      imagegen::CheckImageBytes(image, imagegen::fuzz::FuzzDevice(data[size - 1]));
  if (!check.ok() && (check.faultOffset < 0 || check.faultOffset > image.size())) std::abort();
  if (check.ok()) {
    if (check.imageSectors * 512 != image.size()) std::abort();
    for (const imagegen::CheckedFile& file : check.files) {
      if (file.sectors != (int64_t{file.size} + 511) / 512) std::abort();
      if ((file.sectors == 0) != (file.firstCluster == 0)) std::abort();
    }
    if (!check.files.empty() && check.files.back().sectors > 0 &&
        check.files.back().firstSector + check.files.back().sectors != check.imageSectors)
      std::abort();
  }
  return 0;
}
