/*
 * Checks a disk image against the volume that the device settings call for, and stops at the first
 * fault, recorded with its offset and a sentence. CheckImage settles whether the file is a plain
 * image or a dump with spare bytes, has the volume walked, and then compares it with its sources
 * or report and its spare data while no fault is known. The walk goes from the boot area through
 * the FAT and the root directory to the files' last sectors. Its steps share the FAT, the clusters
 * already taken and the next expected cluster, so their order matters.
 */
#include "check/image_check.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "check/image_check_files.h"
#include "check/image_check_parts.h"
#include "check/image_dump.h"
#include "model/device_layout.h"
#include "model/errors.h"
#include "model/fat_format.h"
#include "model/image_list.h"
#include "model/short_name.h"

namespace imagegen {

using namespace checking;

// Works out where the volume's parts lie from the settings alone, without looking at the image.
// Settings that give an impossible layout are a UserError, thrown before any offset is derived
// from them, and not a fault of the image.
Geometry checking::GeometryFor(const DeviceSettings& settings) {
  DeviceLayout layout;
  RecalcLayout(settings, 0, 0, layout);
  Geometry g{layout.totalSectors, layout.diskStartSector, layout.fatStartSector,
             layout.fatSectors,   layout.rootStartSector, layout.nandType,
             layout.sizeIndex,    layout.blockIndex};
  if (g.diskStartSector < 0)
    throw UserError("The start sector " + Dec(g.diskStartSector) +
                    " is negative; give the device options the image was written with");
  // The root directory needs at least its first sector on the device: a root at sector 100 needs
  // totalSectors of 101 or more.
  if (g.rootStartSector + 1 > g.totalSectors)
    throw UserError("With these device options the volume's fixed parts end at sector " +
                    Dec(g.rootStartSector + 1) + ", past the device's end at sector " +
                    Dec(g.totalSectors) + "; give the device options the image was written with");
  return g;
}

namespace {

// Puts a FAT entry into words for a message, so that the end mark and a free entry are not shown
// as cluster numbers.
std::string FatValue(uint32_t value) {
  if (value == kEndOfChain) return "the end mark";
  if (value == 0) return "0 (free)";
  return Dec(value);
}

std::string ShownName(const uint8_t* entry) {
  return EntryNameShown(reinterpret_cast<const char*>(entry));
}

// Characters that no 8.3 name on this volume holds: control bytes and DEL, lower-case letters
// (names are upper-cased), the dot and the space of the name part (made "_"), and the
// characters that no file name may hold (" * / : < > ? \\ |, made "_").
bool BadNameByte(uint8_t b, bool extension) {
  if (b < 0x20 || b == 0x7F || (b >= 'a' && b <= 'z')) return true;
  // strchr would also match the NUL that ends its list, but byte 0 has already been refused above.
  // A caller that allows NUL, as padding of an extension, must test for it first.
  if (b == '.' || std::strchr("\"*/:<>?\\|", b) != nullptr) return true;
  return !extension && b == ' ';
}

// One walk over one volume. It keeps references to the image, settings, options and result, so all
// four must outlive it, and it is good for a single Run because the chains and names it collects
// are not reset.
class VolumeChecker {
 public:
  VolumeChecker(const ImageBytes& image, const DeviceSettings& settings,
                const CheckOptions& options, ImageCheck& result)
      : image_(image),
        settings_(settings),
        options_(options),
        g_(GeometryFor(settings)),
        result_(result) {}

  // Each step runs only when those before it held, and later ones rely on that: the chains need
  // the FAT loaded, the free entries need every chain marked, and the length needs the end of the
  // last chain. The last step's return value is not needed, since a fault is recorded as it is
  // found.
  void Run() {
    // The boot sector first: when it is not where the settings put it, the settings are wrong.
    if (CheckBootSector(faults_, g_) && CheckBootHeader(faults_, g_, settings_) &&
        (options_.bootContentFromImage || CheckBootContent(faults_, g_, settings_)) &&
        CheckBootAreaFill(faults_, g_) && ReadFat() && CheckRootChain() && CheckDirectory() &&
        CheckFreeEntries() && CheckLength())
      CheckLastSectorFills();
  }

 private:
  // Hands back a bool so that a check can record its fault and leave in one return statement.
  bool Fail(int64_t offset, const std::string& sentence) { return faults_.Fail(offset, sentence); }
  bool Read(int64_t offset, uint8_t* buffer, size_t count, const std::string& region) {
    return faults_.Read(offset, buffer, count, region);
  }

  bool ReadFat();
  bool CheckRootChain();
  bool CheckDirectory();
  bool CheckEntry(const uint8_t* entry, int index, int64_t offset);
  bool CheckEntryName(const uint8_t* entry, int index, int64_t offset);
  bool CheckChain(const CheckedFile& file, int64_t entryOffset);
  bool CheckFreeEntries();
  bool CheckLength();
  bool CheckErasedTail(int64_t imageBytes);
  bool CheckLastSectorFills();

  const ImageBytes& image_;
  const DeviceSettings& settings_;
  const CheckOptions& options_;
  const Geometry g_;
  ImageCheck& result_;
  // Must stay declared after image_ and result_: members are initialised in the order of
  // declaration, and this one is built from both.
  FaultRecorder faults_{image_, result_};
  std::vector<uint32_t> fat_;
  std::vector<bool> owned_;  // by cluster: taken by the root directory's or a file's chain
  // Counts clusters as well as sectors, since a cluster here is one sector.
  int64_t rootSectors_ = 0;
  int64_t nextCluster_ = 0;  // where the next file's chain must begin
  // The raw 11 bytes of each name seen so far, to find repeats.
  std::unordered_set<std::string> names_;
};

// Loads the whole FAT into memory, so that later steps can follow chains without reading the image
// again. The loop fills 128 entries for each FAT sector, so fatEntries() must cover at least that
// many.
bool VolumeChecker::ReadFat() {
  fat_.assign(size_t(g_.fatEntries()), 0);
  uint8_t sector[kSector];
  for (int64_t s = 0; s < g_.fatSectors; ++s) {
    if (!Read((g_.fatStartSector + s) * kSector, sector, kSector, "the FAT")) return false;
    // Entries are four bytes, lowest byte first: entry 257 is s = 2, j = 1, bytes 4 to 7 of the
    // third FAT sector.
    for (int j = 0; j < 128; ++j) fat_[size_t(s * 128 + j)] = Little(sector + 4 * j, 4);
  }
  owned_.assign(fat_.size(), false);
  // The first two entries stand for no data cluster; clusters are numbered from 2.
  for (int c = 0; c < 2; ++c) {
    if (fat_[c] != kEndOfChain)
      return Fail(g_.FatEntryOffset(c), "FAT entry " + Dec(c) + " at " + At(g_.FatEntryOffset(c)) +
                                            " is " + FatValue(fat_[c]) +
                                            "; it must be the end mark 0xFFFFFFFF");
    owned_[size_t(c)] = true;
  }
  return true;
}

// The root directory starts in cluster 2 and takes consecutive clusters.
bool VolumeChecker::CheckRootChain() {
  for (int64_t c = 2;; ++c) {
    // Tested before owned_ and fat_ are indexed with c, which also ends the loop when no end mark
    // ever comes. The fault is placed at entry c - 1, the one that led too far.
    if (c > g_.lastCluster())
      return Fail(g_.FatEntryOffset(c - 1), "The root directory's chain runs past cluster " +
                                                Dec(g_.lastCluster()) +
                                                ", the last that the FAT and the device hold");
    owned_[size_t(c)] = true;
    ++rootSectors_;
    const uint32_t next = fat_[size_t(c)];
    if (next == kEndOfChain) break;
    if (next != c + 1)
      return Fail(g_.FatEntryOffset(c), "FAT entry " + Dec(c) + " at " + At(g_.FatEntryOffset(c)) +
                                            " is " + FatValue(next) +
                                            "; the root directory's chain must go on to cluster " +
                                            Dec(c + 1) + " or end there with the end mark");
  }
  // A root directory of 3 sectors takes clusters 2, 3 and 4, so the first file with data must
  // begin at cluster 5.
  nextCluster_ = 2 + rootSectors_;
  return true;
}

// Walks every entry the root's chain has room for, reading a sector whenever the index enters a
// new one. Until the end mark is met each entry is checked as a file; from there on it must be
// zero. The count of files then has to agree with the length of the chain.
bool VolumeChecker::CheckDirectory() {
  const int64_t base = g_.rootStartSector * kSector;
  const int64_t entries = rootSectors_ * kDirectoryEntriesPerSector;
  uint8_t sector[kSector];
  int64_t files = -1;  // set at the end mark
  for (int64_t i = 0; i < entries; ++i) {
    const int64_t offset = base + i * kDirectoryEntryBytes;
    if (i % kDirectoryEntriesPerSector == 0 && !Read(offset, sector, kSector, "the root directory"))
      return false;
    const uint8_t* entry = sector + (i % kDirectoryEntriesPerSector) * kDirectoryEntryBytes;
    // An entry whose first byte is 0 ends the directory, and its index is the number of files
    // before it.
    if (files < 0 && entry[0] == 0) files = i;
    if (files >= 0) {  // the end mark and every entry after it are all zero
      const uint8_t* nonZero =
          std::find_if(entry, entry + kDirectoryEntryBytes, [](uint8_t b) { return b; });
      if (nonZero != entry + kDirectoryEntryBytes)
        return Fail(offset + (nonZero - entry),
                    "Directory entry " + Dec(i + 1) + " at " + At(offset) +
                        (files == i ? " ends the directory" : " follows the end mark") +
                        " but is not all zero");
      continue;
    }
    // Comes after the test for the end mark, so a directory with exactly kMaxImageFiles files may
    // still have its end mark at this index.
    if (i >= kMaxImageFiles)
      return Fail(offset, "The root directory holds more than " + Dec(kMaxImageFiles) +
                              " files; entry " + Dec(i + 1) + " is at " + At(offset));
    if (!CheckEntry(entry, int(i), offset)) return false;
  }
  // The FAT entry of the root's last cluster, where a chain of the wrong length is reported: for 3
  // sectors it is entry 4.
  const int64_t lastRootEntry = g_.FatEntryOffset(2 + rootSectors_ - 1);
  if (files < 0)
    return Fail(base + entries * kDirectoryEntryBytes - kDirectoryEntryBytes,
                "The root directory has no end mark: all " + Dec(entries) + " entries of its " +
                    Dec(rootSectors_) + " sectors hold files");
  // The + 1 makes room for the end mark. With 16 entries to a sector, 15 files fit in one cluster,
  // but 16 files need two, the second holding the mark.
  if (rootSectors_ != files / kDirectoryEntriesPerSector + 1)
    return Fail(lastRootEntry, "The root directory's chain in the FAT has " + Dec(rootSectors_) +
                                   " clusters, but its " + Dec(files) + " files take " +
                                   Dec(files / kDirectoryEntriesPerSector + 1));
  return true;
}

bool VolumeChecker::CheckEntryName(const uint8_t* entry, int index, int64_t offset) {
  const std::string which = "Directory entry " + Dec(index + 1);
  // Tested apart from the characters, because 0xE5 would pass BadNameByte as an ordinary byte
  // above ASCII.
  if (entry[0] == 0xE5)
    return Fail(offset, which + " at " + At(offset) + " is marked deleted (0xE5)");
  bool padding = false;  // a short extension is filled with NUL bytes to its end
  for (int i = 0; i < 11; ++i) {
    const bool extension = i >= 8;
    const bool nul = entry[i] == 0;
    // Once a NUL has begun the padding of an extension, only NUL may follow: "C", NUL, NUL passes,
    // while "C", NUL, "H" fails at the "H". In the name part NUL is always bad. A first byte of
    // 0x05 is let through although it is a control byte, since FAT writes it for a name that
    // really begins with 0xE5.
    const bool bad = extension ? (padding && !nul) || (!nul && BadNameByte(entry[i], true))
                               : BadNameByte(entry[i], false) && !(i == 0 && entry[i] == 0x05);
    // Updated after bad is worked out, so the first NUL itself is accepted.
    padding |= extension && nul;
    if (bad)
      return Fail(offset + i, which + " has " + Hex(entry[i], 2) + " at " + At(offset + i) +
                                  ", which is not a valid 8.3 name character there");
  }
  const std::string key(reinterpret_cast<const char*>(entry), 11);
  if (!names_.insert(key).second) {
    // Looks up the earlier entry only for the message. Each entry that passed has added one file
    // to the result, so the file at position n belongs to entry n and index bounds the search.
    int first = 0;
    while (first < index && result_.files[size_t(first)].shortName != ShownName(entry)) ++first;
    return Fail(offset, which + " at " + At(offset) + " repeats the name " + ShownName(entry) +
                            " of entry " + Dec(first + 1));
  }
  return true;
}

// Checks one entry and adds its file to the result before its cluster and chain are checked, so
// when those fail the result still lists the file at fault.
bool VolumeChecker::CheckEntry(const uint8_t* entry, int index, int64_t offset) {
  if (!CheckEntryName(entry, index, offset)) return false;
  const std::string which = "Directory entry " + Dec(index + 1) + " (" + ShownName(entry) + ")";
  // Attributes 0, and no times or dates: bytes 11 to 19 and 22 to 25.
  for (int i : {11, 12, 13, 14, 15, 16, 17, 18, 19, 22, 23, 24, 25}) {
    if (entry[i] != 0)
      return Fail(offset + i, which + " has " + Hex(entry[i], 2) + " at " + At(offset + i) +
                                  (i == 11 ? " in its attributes" : "") +
                                  ", where this volume's entries hold 0");
  }
  CheckedFile file;
  file.position = index + 1;
  file.entryOffset = offset;
  file.shortName = ShownName(entry);
  // FAT keeps the cluster number in two halves, the high one at byte 20 and the low one at byte
  // 26: halves 1 and 2 give cluster 65538.
  file.firstCluster = Little(entry + 20, 2) << 16 | Little(entry + 26, 2);
  file.size = Little(entry + 28, 4);
  // Rounds up to whole sectors: with 512-byte sectors, 512 bytes take 1, 513 take 2 and 0 take
  // none. The sum is done in 64 bits because a size near 4 GiB would wrap in 32.
  file.sectors = (int64_t{file.size} + kSector - 1) / kSector;
  // An empty file owns no cluster, so it leaves nextCluster_ as it was and the next file begins
  // where this one would have.
  if (file.sectors == 0) {
    result_.files.push_back(file);
    if (file.firstCluster != 0)
      return Fail(offset + 26, which + " at " + At(offset) + " is empty but has first cluster " +
                                   Dec(file.firstCluster) + "; an empty file has cluster 0");
    return true;
  }
  file.firstSector = g_.SectorOf(file.firstCluster);
  result_.files.push_back(file);
  // Files must lie one after another in directory order, without gaps. A file with data but
  // cluster 0 is refused here too, as nextCluster_ is at least 3 by now.
  if (file.firstCluster != nextCluster_)
    return Fail(offset + 20,
                which + " at " + At(offset) + " has first cluster " + Dec(file.firstCluster) +
                    ", but the chains before it end at cluster " + Dec(nextCluster_ - 1) +
                    ", so its data must begin at cluster " + Dec(nextCluster_));
  return CheckChain(file, offset);
}

// A file's chain: the consecutive clusters from its first, as many as its size takes, the last
// one holding the end mark.
bool VolumeChecker::CheckChain(const CheckedFile& file, int64_t entryOffset) {
  const std::string which = file.shortName + "'s chain";
  for (int64_t i = 0; i < file.sectors; ++i) {
    const int64_t c = int64_t{file.firstCluster} + i;
    // Must come before owned_ and fat_ are indexed with c. The fault is placed at the size field,
    // byte 28 of the entry, because the size decides how far the chain reaches.
    if (c < 2 || c > g_.lastCluster())
      return Fail(entryOffset + 28,
                  "The size " + Dec(file.size) + " of " + file.shortName + " (entry at " +
                      At(entryOffset) + ") takes " + Dec(file.sectors) + " clusters from cluster " +
                      Dec(file.firstCluster) + ", past cluster " + Dec(g_.lastCluster()) +
                      ", the last that the FAT and the device hold");
    const int64_t at = g_.FatEntryOffset(c);
    if (owned_[size_t(c)])
      return Fail(at, "Cluster " + Dec(c) + " (FAT entry at " + At(at) +
                          ") is in two chains: " + which + " and an earlier one");
    owned_[size_t(c)] = true;
    const uint32_t next = fat_[size_t(c)];
    // For 1300 bytes from cluster 5, three clusters are due: entry 5 must hold 6, entry 6 must
    // hold 7, and entry 7 the end mark. The three tests below tell a missing end, an early end and
    // a jump apart.
    const bool last = i == file.sectors - 1;
    if (last && next != kEndOfChain)
      return Fail(at, "FAT entry " + Dec(c) + " at " + At(at) + " is " + FatValue(next) + ", but " +
                          which + " must end there with the end mark: " + Dec(file.size) +
                          " bytes take " + Dec(file.sectors) + " clusters");
    if (!last && next == kEndOfChain)
      return Fail(at, which + " ends at cluster " + Dec(c) + " (FAT entry at " + At(at) +
                          ") after " + Dec(i + 1) + " clusters, but " + Dec(file.size) +
                          " bytes take " + Dec(file.sectors));
    if (!last && next != c + 1)
      return Fail(at, "FAT entry " + Dec(c) + " at " + At(at) + " is " + FatValue(next) + ", but " +
                          which + " must go on to cluster " + Dec(c + 1));
  }
  // Moves on only after the whole chain held; in the example of 1300 bytes from cluster 5 it
  // becomes 8.
  nextCluster_ = int64_t{file.firstCluster} + file.sectors;
  return true;
}

bool VolumeChecker::CheckFreeEntries() {
  // Goes to the end of the FAT and not just to the device's last cluster, so leftover values in
  // entries past the device are found as well.
  for (size_t c = 2; c < fat_.size(); ++c) {
    if (owned_[c] || fat_[c] == 0) continue;
    const int64_t at = g_.FatEntryOffset(int64_t(c));
    return Fail(at, "FAT entry " + Dec(int64_t(c)) + " at " + At(at) + " is " + FatValue(fat_[c]) +
                        ", but no chain takes cluster " + Dec(int64_t(c)) +
                        "; a free entry must be 0");
  }
  return true;
}

// The image ends with the last sector of the last chain.
bool VolumeChecker::CheckLength() {
  // nextCluster_ is the first cluster after the last chain, so the number of its sector is also
  // the count of sectors the image must have. With no file data, the image ends with the root
  // directory.
  const int64_t expected = g_.SectorOf(nextCluster_) * kSector;
  // The tail is read only when it is allowed and the image is longer than expected; a shorter
  // image fails in either case.
  if (image_.size() == expected ||
      (options_.erasedTailAllowed && image_.size() > expected && CheckErasedTail(expected))) {
    result_.imageSectors = g_.SectorOf(nextCluster_);
    return true;
  }
  // CheckErasedTail may already have recorded the exact byte that is not erased, or a failed read.
  // That fault is kept instead of a general one about the length.
  if (result_.faultOffset >= 0) return false;
  return Fail(
      std::min(image_.size(), expected),
      "The image is " + Dec(image_.size()) + " bytes long, but its last chain ends with sector " +
          Dec(g_.SectorOf(nextCluster_) - 1) + ", so it must be " + Dec(expected) + " bytes");
}

// A chip read back whole goes on after the image with its free space, which the programmer
// left erased: every byte 0xFF.
bool VolumeChecker::CheckErasedTail(int64_t imageBytes) {
  // Reads up to 64 sectors at a time, since the free space can be far larger than the image
  // itself.
  uint8_t buffer[64 * kSector];
  for (int64_t offset = imageBytes; offset < image_.size();) {
    const size_t count = size_t(std::min<int64_t>(sizeof buffer, image_.size() - offset));
    if (!Read(offset, buffer, count, "the free space")) return false;
    const uint8_t* data = std::find_if(buffer, buffer + count, [](uint8_t b) { return b != 0xFF; });
    if (data != buffer + count) {
      const int64_t at = offset + (data - buffer);
      return Fail(at, "The free space after the image's last sector " +
                          Dec(imageBytes / kSector - 1) + " holds " + Hex(*data, 2) + " at " +
                          At(at) + "; a chip read back has it erased, every byte 0xFF");
    }
    offset += int64_t(count);
  }
  // Counts whole sectors; a part of a sector at the end has been checked for 0xFF but is not
  // counted.
  result_.erasedSectorsAfter = (image_.size() - imageBytes) / kSector;
  return true;
}

// After a file's last byte, the rest of its last sector is 0xFF.
bool VolumeChecker::CheckLastSectorFills() {
  uint8_t sector[kSector];
  for (const CheckedFile& file : result_.files) {
    // With 512-byte sectors, 1300 bytes use 276 bytes of the third sector, so its bytes 276 to 511
    // must be 0xFF. An empty file, or one that fills its last sector exactly, has nothing to
    // check.
    const int64_t used = file.size % kSector;
    if (file.sectors == 0 || used == 0) continue;
    const int64_t base = (file.firstSector + file.sectors - 1) * kSector;
    if (!Read(base, sector, kSector, "the data of " + file.shortName)) return false;
    for (int64_t i = used; i < kSector; ++i) {
      if (sector[i] != 0xFF)
        return Fail(base + i, "The last sector of " + file.shortName + " holds " +
                                  Hex(sector[i], 2) + " at " + At(base + i) +
                                  ", after the file's " + Dec(file.size) +
                                  " bytes, where the rest of the sector is 0xFF");
    }
  }
  return true;
}

}  // namespace

// Checks one reading of the volume, with no comparison to sources or report. A UserError from an
// impossible layout passes through to the caller.
ImageCheck CheckImageBytes(const ImageBytes& image, const DeviceSettings& settings,
                           const CheckOptions& options) {
  ImageCheck result;
  // Set before the walk, so that it is there even when the walk ends in a fault.
  result.bootContent =
      options.bootContentFromImage ? "the boot code the image holds" : BootContentName(settings);
  VolumeChecker(image, settings, options, result).Run();
  return result;
}

namespace {

// The volume read in the file's form; either form is settled on the reading that holds, or
// else on the one that reads further into the volume before its first fault.
ImageCheck CheckVolume(const ImageBytes& file, const DeviceSettings& settings,
                       const CheckOptions& options, ImageForm& form) {
  // form comes in as a first finding and goes out settled. Only the reading as a dump may have an
  // erased tail; a plain image keeps the options of the caller.
  CheckOptions dumpOptions = options;
  dumpOptions.erasedTailAllowed = true;
  ImageCheck result;
  if (form != ImageForm::spareDump) {
    result = CheckImageBytes(file, settings, options);
    if (result.ok()) form = ImageForm::plain;
  }
  // Reached with a fault in result when the form was given as plain from the start: then the dump
  // reading is not tried.
  if (form == ImageForm::plain) return result;
  ImageCheck dump = CheckImageBytes(SpareDumpBytes(file), settings, dumpOptions);
  // If the plain reading fails at offset 0 and the dump reading at 4096, the dump's fault is the
  // one reported. The comparison is strict, so equal offsets leave the file a plain image.
  if (form == ImageForm::spareDump || dump.ok() || dump.faultOffset > result.faultOffset) {
    form = ImageForm::spareDump;
    return dump;
  }
  form = ImageForm::plain;
  return result;
}

}  // namespace

// Runs the whole check of an image file. Each comparison after the volume check needs a result
// that is still good, so the first fault found is the one returned.
ImageCheck CheckImage(const std::string& imagePath, const DeviceSettings& settings,
                      const std::optional<std::vector<std::string>>& sourcePaths,
                      ProgressSink& progress, const CheckOptions& options) {
  const FileBytes file(imagePath);
  ImageForm form = FindImageForm(file, settings);
  ImageCheck result;
  // What cannot belong to the device is refused by its length, before a byte of it is read.
  if (!FitsDevice(file.size(), settings, form, result)) return result;
  result = CheckVolume(file, settings, options, form);
  // Built only after CheckVolume, which may have changed form; a view made earlier could read the
  // sectors in the wrong form.
  const ImageFileView view(file, form);
  const ImageBytes& image = view.image();
  result.spareDump = view.spareDump();
  // Does not wait for a good result, unlike the comparisons below.
  if (view.spareDump()) NoteCutInsideSector(file.size(), result);
  // Whether sourcePaths is given decides here, not whether it has entries: an empty list is still
  // compared, and the report is consulted only when no list was passed.
  if (result.ok() && sourcePaths) CompareSources(image, result, *sourcePaths, progress);
  if (result.ok() && !sourcePaths) CompareNamesWithReport(imagePath, image, result);
  // A dump holds its spare bytes itself; the spare copy beside an image is the image's own.
  if (result.ok() && !view.spareDump()) CompareSpareCopy(imagePath, image, result, progress);
  // Once a fault has decided the verdict, the rest of the dump is not read.
  if (result.ok() && view.spareDump()) FindMarkedSpareAreas(file, result, progress);
  return result;
}

}  // namespace imagegen
