/*
 * Tells a plain image from a chip read back with its spare bytes, and lets the rest of the check
 * read both as 512-byte sectors. The form is found from where the boot sector lies, then held
 * against the device's size, which may still settle an undecided form. ImageFileView then puts
 * SpareDumpBytes in front of the file only for a dump. Offsets therefore come in two kinds, data
 * bytes of the image and raw bytes of the dump, and must not be mixed.
 */
#include "check/image_dump.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "check/image_check_parts.h"

namespace imagegen {

namespace {

using checking::kSector;
constexpr size_t kRecordsAtOnce = 128;

// The volume's boot sector at offset: its file system type and its signature.
bool BootSectorAt(const ImageBytes& file, int64_t offset) {
  // A short read counts as no boot sector, so a file that ends before this place simply lacks that
  // form.
  uint8_t sector[kSector];
  if (file.ReadAt(offset, sector, kSector) != size_t(kSector)) return false;
  return std::memcmp(sector + 82, "FAT32   ", 8) == 0 && sector[510] == 0x55 && sector[511] == 0xAA;
}

}  // namespace

// Keeps a reference, so the dump must outlive this object. The buffer is reused by every ReadAt,
// const or not, so calls on one object must not overlap.
SpareDumpBytes::SpareDumpBytes(const ImageBytes& dump)
    : dump_(dump), records_(kRecordsAtOnce * kDumpSectorBytes) {}

size_t SpareDumpBytes::ReadAt(int64_t offset, uint8_t* buffer, size_t count) const {
  if (offset >= size()) return 0;
  const auto readDump = [this](int64_t at, uint8_t* records, size_t bytes) {
    return dump_.ReadAt(at, records, bytes);
  };
  return ReadDumpData(readDump, records_, offset, buffer, count);
}

ImageForm FindImageForm(const ImageBytes& file, const DeviceSettings& settings) {
  // With the volume at sector 1, a plain image has its boot sector at byte 512 and a dump at byte
  // 528.
  const int64_t diskStart = checking::GeometryFor(settings).diskStartSector;
  const bool plain = BootSectorAt(file, diskStart * kSector);
  const bool dump = BootSectorAt(file, diskStart * kDumpSectorBytes);
  // Where the boot sector lies decides before the length does, so that a dump cut inside a
  // sector is still read as a dump.
  if (plain != dump) return dump ? ImageForm::spareDump : ImageForm::plain;
  if (plain) return ImageForm::either;  // a volume at sector 0: both forms put it there
  // Both lengths can be whole: 16896 bytes are 33 sectors of 512 or 32 of 528. Such a file is
  // taken as plain, and so is an empty one.
  const bool plainLength = file.size() % kSector == 0;
  const bool dumpLength = file.size() % kDumpSectorBytes == 0 && file.size() > 0;
  return dumpLength && !plainLength ? ImageForm::spareDump : ImageForm::plain;
}

bool FitsDevice(int64_t fileBytes, const DeviceSettings& settings, ImageForm& form,
                ImageCheck& result) {
  const int64_t sectors = checking::GeometryFor(settings).totalSectors;
  const int64_t plainBytes = sectors * kSector, dumpBytes = sectors * kDumpSectorBytes;
  // For 1000 sectors the limits are 512000 and 528000 bytes, so an undecided file of 520000 bytes
  // can only be a dump. A shorter one stays either and is measured as plain.
  if (form == ImageForm::either && fileBytes > plainBytes) form = ImageForm::spareDump;
  const bool isDump = form == ImageForm::spareDump;
  if (fileBytes <= (isDump ? dumpBytes : plainBytes)) return true;
  const std::string device = isDump ? "the whole device read back with its spare bytes, " +
                                          checking::Dec(dumpBytes) + " bytes (" +
                                          checking::Dec(sectors) + " sectors of 528 bytes)"
                                    : "the whole device, " + checking::Dec(plainBytes) +
                                          " bytes (" + checking::Dec(sectors) + " sectors)";
  result.fault = std::string(isDump ? "The dump" : "The image") + " is " +
                 checking::Dec(fileBytes) + " bytes long, more than " + device +
                 " for these device options; give the options it was written with";
  result.faultOffset = isDump ? dumpBytes : plainBytes;
  result.spareDump = isDump;
  return false;
}

void NoteCutInsideSector(int64_t dumpBytes, ImageCheck& result) {
  const int64_t cut = dumpBytes % kDumpSectorBytes;
  // A dump of 1200 bytes has 2 whole sectors, 1024 data bytes, and a cut of 144. A fault at 1024
  // is where the data runs out, so the cut replaces it; a fault at another offset stays.
  const int64_t wholeBytes = dumpBytes / kDumpSectorBytes * kSector;  // the data bytes read
  if (cut == 0 || (!result.ok() && result.faultOffset != wholeBytes)) return;
  result.fault = "The dump ends at byte " + checking::Dec(dumpBytes) + ", " + checking::Dec(cut) +
                 " bytes into sector " + checking::Dec(dumpBytes / kDumpSectorBytes) +
                 " of 528 bytes: it was cut short inside a sector; read the chip back whole";
  // Counted in the dump's own bytes, unlike the data offset compared above.
  result.faultOffset = dumpBytes;
}

void FindMarkedSpareAreas(const ImageBytes& dump, ImageCheck& result, ProgressSink& progress) {
  result.spareBytesScanned = true;
  std::vector<uint8_t> records(kRecordsAtOnce * 8 * kDumpSectorBytes);
  // Rounds down, so a sector cut short at the end is not scanned.
  const int64_t sectors = dump.size() / kDumpSectorBytes;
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
      // Sectors come in ascending order, so looking at the last range is enough, even across two
      // reads: marked sectors 5, 6 and 9 give 5 to 6 and 9 to 9, with a count of 3.
      if (!ranges.empty() && ranges.back().last == sector - 1) {
        ranges.back().last = sector;
      } else {
        ranges.push_back({sector, sector});
      }
      ++result.markedSpareSectors;
    }
    progress.Progress(ProgressPhase::verifying, (first + count) * kDumpSectorBytes, dump.size());
  }
}

// A form still either is read as plain. The file is held by reference and must outlive the view.
ImageFileView::ImageFileView(const ImageBytes& file, ImageForm form) : file_(file) {
  if (form == ImageForm::spareDump) dump_ = std::make_unique<SpareDumpBytes>(file);
}

}  // namespace imagegen
