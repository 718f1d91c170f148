/*
 * Lets a dump of 528-byte sectors be read as the plain image inside it. FindImageForm decides
 * which form a file has, and ImageFileView then puts a SpareDumpBytes in front of a dump or passes
 * a plain file straight through. FindMarkedSpareAreas works on the raw dump instead, since the
 * view hides the spare bytes. The views keep references, so the underlying file must outlive them.
 */
#include "output/image_dump.h"

#include <algorithm>
#include <cstring>

#include "output/image_check_parts.h"

namespace imagegen {

namespace {

constexpr int64_t kSector = 512;
constexpr size_t kRecordsAtOnce = 128;

// The volume's boot sector at offset: its file system type and its signature.
bool BootSectorAt(const ImageBytes& file, int64_t offset) {
  uint8_t sector[kSector];
  // A short read counts as no boot sector, so an offset past the end of the file is simply not a
  // match.
  if (file.ReadAt(offset, sector, kSector) != size_t(kSector)) return false;
  return std::memcmp(sector + 82, "FAT32   ", 8) == 0 && sector[510] == 0x55 &&
         sector[511] == 0xAA;
}

}  // namespace

SpareDumpBytes::SpareDumpBytes(const ImageBytes& dump)
    : dump_(dump), records_(kRecordsAtOnce * kDumpSectorBytes) {}

// Offsets and counts are in data bytes. Calls share the scratch buffer records_, so two reads
// through one object must not overlap in time. Returns fewer bytes than asked at the end of the
// dump.
size_t SpareDumpBytes::ReadAt(int64_t offset, uint8_t* buffer, size_t count) const {
  size_t done = 0;
  while (done < count && offset < size()) {
    const int64_t firstSector = offset / kSector;
    // Rounds up to the sectors the request touches, at most 128 a round. For offset 1000 and count
    // 100, (488 + 100 + 511) / 512 gives 2 sectors: 24 bytes come from sector 1 and 76 from sector
    // 2.
    const int64_t sectors = std::min<int64_t>(
        int64_t(kRecordsAtOnce), (offset % kSector + int64_t(count - done) + kSector - 1) / kSector);
    const size_t got =
        dump_.ReadAt(firstSector * kDumpSectorBytes, records_.data(), size_t(sectors * kDumpSectorBytes));
    // Only complete 528-byte records are used; a cut-off one at the end is dropped.
    const int64_t whole = int64_t(got) / kDumpSectorBytes;
    if (whole == 0) break;
    for (int64_t s = 0; s < whole && done < count; ++s) {
      const int64_t within = offset % kSector;
      const size_t n = std::min(size_t(kSector - within), count - done);
      std::memcpy(buffer + done, records_.data() + s * kDumpSectorBytes + within, n);
      done += n;
      offset += int64_t(n);
    }
    if (whole < sectors) break;
  }
  return done;
}

ImageForm FindImageForm(const ImageBytes& file, const DeviceSettings& settings) {
  const bool plainLength = file.size() % kSector == 0;
  const bool dumpLength = file.size() % kDumpSectorBytes == 0 && file.size() > 0;
  if (!dumpLength) return ImageForm::plain;
  // A length can suit both forms: 16,896 bytes are 33 plain sectors or 32 dump sectors. Only then
  // is the boot sector looked for.
  if (!plainLength) return ImageForm::spareDump;
  const int64_t diskStart = checking::GeometryFor(settings).diskStartSector;
  const bool plain = BootSectorAt(file, diskStart * kSector);
  const bool dump = BootSectorAt(file, diskStart * kDumpSectorBytes);
  // Both or neither matched, so the boot sector settles nothing and plain is the default. At start
  // sector 0 both offsets are 0, and a match there fits either form.
  if (plain == dump) return diskStart == 0 && plain ? ImageForm::either : ImageForm::plain;
  return dump ? ImageForm::spareDump : ImageForm::plain;
}

void FindMarkedSpareAreas(const ImageBytes& dump, ImageCheck& result, Hooks& hooks) {
  std::vector<uint8_t> records(kRecordsAtOnce * 8 * kDumpSectorBytes);
  const int64_t sectors = dump.size() / kDumpSectorBytes;
  // 1,024 sectors a read, eight times what SpareDumpBytes takes.
  const int64_t perRead = int64_t(records.size()) / kDumpSectorBytes;
  for (int64_t first = 0; first < sectors; first += perRead) {
    const int64_t count = std::min(perRead, sectors - first);
    dump.ReadAt(first * kDumpSectorBytes, records.data(), size_t(count * kDumpSectorBytes));
    for (int64_t s = 0; s < count; ++s) {
      const uint8_t* spare = records.data() + s * kDumpSectorBytes + kSector;
      if (std::all_of(spare, spare + kDumpSpareBytes, [](uint8_t b) { return b == 0xFF; }))
        continue;
      const int64_t sector = first + s;
      std::vector<SectorRange>& ranges = result.markedSpareRanges;
      // Sectors come in rising order, so comparing with the last range is enough: marked sectors
      // 5, 6 and 9 become 5 to 6 and 9 to 9, with a count of 3.
      if (!ranges.empty() && ranges.back().last == sector - 1) {
        ranges.back().last = sector;
      } else {
        ranges.push_back({sector, sector});
      }
      ++result.markedSpareSectors;
    }
    // Progress counts raw dump bytes, spare bytes included, to match dump.size().
    hooks.ShowByteProgress(ProgressPhase::verifying, (first + count) * kDumpSectorBytes,
                           dump.size());
  }
}

ImageFileView::ImageFileView(const ImageBytes& file, ImageForm form) : file_(file) {
  // ImageForm::either gets no dump view and is therefore read as a plain image.
  if (form == ImageForm::spareDump) dump_ = std::make_unique<SpareDumpBytes>(file);
}

}  // namespace imagegen
