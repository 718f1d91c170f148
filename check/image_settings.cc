#include "check/image_settings.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "check/image_check_files.h"
#include "check/image_check_parts.h"
#include "check/image_dump.h"
#include "check/report_lines.h"
#include "model/device_layout.h"
#include "model/device_options.h"
#include "model/errors.h"
#include "model/image_files.h"
#include "model/integer_text.h"
#include "model/path_text.h"
#include "model/report_labels.h"
#include "os/file.h"

namespace imagegen {

namespace {

using checking::Dec;
using checking::kSector;
using checking::Little;

// How far the volume's boot sector is looked for: 4 MBytes, twice the boot area of the
// largest erasable block, which covers every start that a block size gives.
constexpr int64_t kVolumeSearchSectors = 8192;
// The block size taken when the bytes cannot tell it: the SPI player's 4 KBytes. Every block
// of 8 KBytes or less gives the same boot area of 32 sectors, and without a NAND header the
// block size is written nowhere else.
constexpr int kUntoldBlockIndex = 3;

// Where the volume starts when it is not forced: the layout's rule for the block size.
int32_t StartOfBlock(DeviceSettings settings) {
  settings.forceStart = false;
  DeviceLayout layout;
  RecalcLayout(settings, 0, 0, layout);
  return layout.diskStartSector;
}

int NandTypeOf(const DeviceSettings& settings) {
  DeviceLayout layout;
  DeviceSettings unforced = settings;
  unforced.forceStart = false;
  RecalcLayout(unforced, 0, 0, layout);
  return layout.nandType;
}

// A start that the block size does not give was forced.
void SetStart(DeviceSettings& settings, int64_t start) {
  settings.forceStart = start != StartOfBlock(settings);
  if (settings.forceStart) settings.forcedStartText = Dec(start);
}

// The sizeIndex of the volume whose boot sector is at sector start, as the writer makes it:
// its label, its type, 55 AA, and a total and a FAT length that fit a device of a listed size.
std::optional<int> VolumeSizeAt(const uint8_t* s, int64_t start) {
  if (s[510] != 0x55 || s[511] != 0xAA || std::memcmp(s + 71, "QENTDISKIMG", 11) != 0 ||
      std::memcmp(s + 82, "FAT32   ", 8) != 0)
    return std::nullopt;
  const int64_t total = start + Little(s + 32, 4);
  for (int i = 0; i < kSizeCount; ++i) {
    if (total == int64_t(1) << i && Little(s + 36, 4) == (total + 127) / 128) return i;
  }
  return std::nullopt;
}

std::optional<int> VolumeSizeAtSector(const ImageBytes& image, int64_t start) {
  uint8_t sector[kSector];
  if (start < 0 || image.ReadAt(start * kSector, sector, kSector) != size_t(kSector))
    return std::nullopt;
  return VolumeSizeAt(sector, start);
}

struct Volume {
  int64_t start = 0;
  int sizeIndex = 0;
};

std::optional<Volume> FindVolume(const ImageBytes& image) {
  constexpr int64_t kRun = 64;
  std::vector<uint8_t> buffer(size_t(kRun * kSector));
  const int64_t sectors = std::min(image.size() / kSector, kVolumeSearchSectors);
  for (int64_t first = 0; first < sectors; first += kRun) {
    const int64_t count = std::min(kRun, sectors - first);
    if (image.ReadAt(first * kSector, buffer.data(), size_t(count * kSector)) !=
        size_t(count * kSector))
      return std::nullopt;
    for (int64_t i = 0; i < count; ++i) {
      if (auto size = VolumeSizeAt(buffer.data() + i * kSector, first + i))
        return Volume{first + i, *size};
    }
  }
  return std::nullopt;
}

// The NandBootHeader's fields, when the boot area starts with one for a device of this size.
struct NandHeader {
  PageKind pageKind;
  int blockIndex;
  int accessTime;  // as stored: 16 bits
};

std::optional<NandHeader> ReadNandHeader(const ImageBytes& image, int sizeIndex) {
  uint8_t h[10];
  if (image.ReadAt(0, h, sizeof h) != sizeof h || std::memcmp(h, "QENT", 4) != 0 || h[5] > 3 ||
      h[6] >= kBlockCount || h[7] != sizeIndex)
    return std::nullopt;
  DeviceSettings settings;
  settings.sizeIndex = sizeIndex;
  settings.blockIndex = h[6];
  settings.pageKind = (h[5] & 1) ? PageKind::large : PageKind::small;  // bit 0: large pages
  if (NandTypeOf(settings) != h[5]) return std::nullopt;
  return NandHeader{settings.pageKind, h[6], h[8] << 8 | h[9]};  // big-endian
}

// The settings lines of the report, up to "Files:"; none when one is missing or unreadable.
struct ReportSettings {
  DeviceSettings settings;
  int64_t start = 0;
  bool bootFileNamed = false;
};

bool TakeNumber(const std::string& text, int64_t& number) {
  if (text.empty() || text.size() > 10) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return false;
  }
  number = std::stoll(text);
  return true;
}

std::optional<ReportSettings> ReadReport(const std::string& path) {
  os::PathFacts facts;
  if (os::Inspect(path.c_str(), facts) || facts.kind != os::PathKind::regular) return std::nullopt;
  ReportSettings report;
  DeviceSettings& s = report.settings;
  enum { size, block, page, access, start, count };
  bool seen[count] = {};
  checking::ReportLines lines(path);
  std::string line;
  auto value = [&](const char* label, std::string& rest) {
    if (!line.starts_with(label)) return false;
    rest = line.substr(std::strlen(label));
    return true;
  };
  try {
    for (int n = 0; n < 20 && lines.Next(line) == checking::ReportLines::line; ++n) {
      std::string rest;
      if (line == report::kFiles) break;
      if (value(report::kNominalSize, rest)) {
        s.sizeIndex = ParseSizeIndex(rest);
        seen[size] = true;
      } else if (value(report::kErasableBlockSize, rest)) {
        s.blockIndex = ParseBlockIndex(rest);
        seen[block] = true;
      } else if (value(report::kPageSize, rest)) {
        if (rest != PageText(PageKind::small) && rest != PageText(PageKind::large)) break;
        s.pageKind = rest == PageText(PageKind::small) ? PageKind::small : PageKind::large;
        seen[page] = true;
      } else if (value(report::kAccessTime, rest)) {
        s.accessTimeText = rest;
        seen[access] = true;
      } else if (value(report::kFirmware, rest)) {
        s.bootChoice = BootChoice::bootFile;
        s.bootFileName = rest;
        report.bootFileNamed = true;
      } else if (value(report::kDiskStartSector, rest)) {
        seen[start] = TakeNumber(rest, report.start);
      }
    }
  } catch (const UserError&) {
    return std::nullopt;  // a value no report of this program holds
  }
  for (bool found : seen) {
    if (!found) return std::nullopt;
  }
  SetStart(s, report.start);
  return report;
}

bool AccessTimeMatches(const std::string& text, int stored) {
  try {
    return (ConvertIntegerText(text) & 0xFFFF) == stored;
  } catch (const UserError&) {
    return false;
  }
}

// The boot choice from the boot area itself, unless the report named a boot code file.
void FindBoot(const ImageBytes& image, bool bootFileNamed, FoundSettings& found) {
  if (bootFileNamed) return;
  std::vector<uint8_t> code;
  try {
    found.settings.bootChoice = FindBootChoice(image, found.settings, code);
  } catch (const UserError&) {
    found.settings.bootChoice = BootChoice::bootFile;
  }
  found.bootCodeUnnamed = found.settings.bootChoice == BootChoice::bootFile;
  if (found.bootCodeUnnamed) found.settings.bootFileName.clear();
}

// The report's settings, with the memory kind, which it does not name: NAND when the boot
// area starts with the header that the report's settings give.
void TakeReport(const ImageBytes& image, const ReportSettings& report, FoundSettings& found) {
  const std::string folder = found.settings.firmwareFolder;
  found.settings = report.settings;
  found.settings.firmwareFolder = folder;
  DeviceSettings& s = found.settings;
  const std::optional<NandHeader> header = ReadNandHeader(image, s.sizeIndex);
  const bool nand =
      s.pageKind == PageKind::large ||
      (header && header->pageKind == s.pageKind && header->blockIndex == s.blockIndex &&
       AccessTimeMatches(s.accessTimeText, header->accessTime));
  s.memoryKind = nand ? MemoryKind::nand : MemoryKind::spi;
  FindBoot(image, report.bootFileNamed, found);
}

// Settings from the bytes alone: the header tells page and block size and the access time on
// NAND; without one the memory is SPI, whose page is small.
void TakeBytes(const ImageBytes& image, const Volume& volume, FoundSettings& found) {
  DeviceSettings& s = found.settings;
  s.sizeIndex = volume.sizeIndex;
  if (const std::optional<NandHeader> header = ReadNandHeader(image, volume.sizeIndex)) {
    s.memoryKind = MemoryKind::nand;
    s.pageKind = header->pageKind;
    s.blockIndex = header->blockIndex;
    s.accessTimeText = Dec(header->accessTime);
  } else {
    s.memoryKind = MemoryKind::spi;
    s.pageKind = PageKind::small;
    s.blockIndex = kUntoldBlockIndex;
    for (int b = 0; b < kBlockCount && StartOfBlock(s) != volume.start; ++b) s.blockIndex = b;
    if (StartOfBlock(s) != volume.start) s.blockIndex = kUntoldBlockIndex;
  }
  SetStart(s, volume.start);
  FindBoot(image, false, found);
}

}  // namespace

FoundSettings FindImageSettings(const std::string& imagePath, const std::string& firmwareFolder) {
  const FileBytes file(imagePath);
  const SpareDumpBytes dump(file);
  const ImageBytes* const views[] = {&file, &dump};
  FoundSettings found;
  found.settings.firmwareFolder = firmwareFolder;
  if (const std::optional<ReportSettings> report = ReadReport(ReportPath(imagePath))) {
    for (const ImageBytes* view : views) {
      if (VolumeSizeAtSector(*view, report->start) != report->settings.sizeIndex) continue;
      TakeReport(*view, *report, found);
      found.source = "the report " + PrintablePath(ReportPath(imagePath));
      return found;
    }
  }
  for (const ImageBytes* view : views) {
    if (const std::optional<Volume> volume = FindVolume(*view)) {
      TakeBytes(*view, *volume, found);
      found.source = "the image's own bytes";
      return found;
    }
  }
  return found;
}

std::string SettingsSummary(const FoundSettings& found) {
  const DeviceSettings& s = found.settings;
  std::string text = s.memoryKind == MemoryKind::nand ? "NAND" : "SPI";
  text += std::string(", ") + SizeText(s.sizeIndex) + ", " + BlockText(s.blockIndex) + " blocks, " +
          PageText(s.pageKind) + ", volume at sector ";
  text += s.forceStart ? s.forcedStartText + " (forced)" : Dec(StartOfBlock(s));
  if (s.memoryKind == MemoryKind::nand) text += ", access time " + s.accessTimeText + " ns";
  text += ", boot code ";
  text += found.bootCodeUnnamed && s.bootChoice == BootChoice::bootFile
              ? "of its own"
              : DeviceOptionValue(s, DeviceOption::boot);
  return text;
}

}  // namespace imagegen
