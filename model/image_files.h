// What the writer and the reader both know of an image on disk: the files that go beside it,
// the form of a sector with its spare area, and the message for a boot code file that is not
// there. Kept here once, so that what one writes the other reads by the same name and length.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "model/device_layout.h"

namespace imagegen {

// A sector as NAND programmers read a chip back: its 512 data bytes, then 16 spare bytes. The
// spare copy beside an image and a dump of a chip both hold sectors of this form.
constexpr int32_t kSpareBytes = 16;
constexpr int32_t kSpareSectorBytes = kSectorBytes + kSpareBytes;

// Reads the data bytes of a dump as the image they hold, from the image's offset on; the spare
// bytes are left out. readAt(dumpOffset, buffer, count) reads the dump's own bytes, fewer only
// at its end; records is room for as many whole sectors with their spare bytes as are read at
// once. Returns count, or fewer where the dump's last whole sector ends.
template <class ReadAt>
size_t ReadDumpData(const ReadAt& readAt, std::span<uint8_t> records, int64_t offset,
                    uint8_t* buffer, size_t count) {
  const int64_t recordsAtOnce = int64_t(records.size()) / kSpareSectorBytes;
  size_t done = 0;
  while (done < count) {
    const int64_t firstSector = offset / kSectorBytes;
    const int64_t sectors = std::min<int64_t>(
        recordsAtOnce,
        (offset % kSectorBytes + int64_t(count - done) + kSectorBytes - 1) / kSectorBytes);
    const size_t got = readAt(firstSector * kSpareSectorBytes, records.data(),
                              size_t(sectors * kSpareSectorBytes));
    const int64_t whole = int64_t(got) / kSpareSectorBytes;
    if (whole == 0) break;
    for (int64_t s = 0; s < whole && done < count; ++s) {
      const int64_t within = offset % kSectorBytes;
      const size_t n = std::min(size_t(kSectorBytes - within), count - done);
      std::memcpy(buffer + done, records.data() + s * kSpareSectorBytes + within, n);
      done += n;
      offset += int64_t(n);
    }
    if (whole < sectors) break;
  }
  return done;
}

// The boot content before the volume: code, and for NAND the header over its start.
constexpr int32_t kBootContentBytes = 16384;

// The report's name beside the image.
inline std::string ReportPath(const std::string& imagePath) { return imagePath + ".report.txt"; }

// The spare copy's name beside the image.
inline std::string SparePath(const std::string& imagePath) { return imagePath + "_with_spare.img"; }

// The message for a custom boot code file that is not there; the name follows it.
inline constexpr char kMissingBootFileMessage[] = "Can't find boot code image file";

}  // namespace imagegen
