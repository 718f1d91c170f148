// What the writer and the reader both know of an image on disk: the files that go beside it,
// the form of a sector with its spare area, and the message for a boot code file that is not
// there. Kept here once, so that what one writes the other reads by the same name and length.
#pragma once

#include <cstdint>
#include <string>

#include "model/device_layout.h"

namespace imagegen {

// A sector as NAND programmers read a chip back: its 512 data bytes, then 16 spare bytes. The
// spare copy beside an image and a dump of a chip both hold sectors of this form.
constexpr int32_t kSpareBytes = 16;
constexpr int32_t kSpareSectorBytes = kSectorBytes + kSpareBytes;

// The boot content before the volume: code, and for NAND the header over its start.
constexpr int32_t kBootContentBytes = 16384;

// The report's name beside the image.
inline std::string ReportPath(const std::string& imagePath) { return imagePath + ".report.txt"; }

// The spare copy's name beside the image.
inline std::string SparePath(const std::string& imagePath) { return imagePath + "_with_spare.img"; }

// The message for a custom boot code file that is not there; the name follows it.
inline constexpr char kMissingBootFileMessage[] = "Can't find boot code image file";

}  // namespace imagegen
