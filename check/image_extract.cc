#include "check/image_extract.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>

#include "check/extract_names.h"
#include "check/image_check_files.h"
#include "check/image_check_parts.h"
#include "check/image_dump.h"
#include "model/errors.h"
#include "model/fat_format.h"
#include "model/image_list.h"
#include "model/image_list_file.h"
#include "model/output_file.h"
#include "model/path_text.h"
#include "model/player_firmware.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "os/folder.h"
#include "os/paths.h"

namespace imagegen {

namespace {

using checking::Dec;
using checking::kSector;
constexpr size_t kCopyBytes = 1 << 20;

// The files of a damaged image that can still be read: each directory entry up to the end mark
// that is a file (not deleted, not a folder, a volume label or a part of a long name) with
// eleven name bytes not met before, whose chain in the FAT runs over the consecutive clusters
// its size takes, inside the image. What cannot be read is said in notTaken.
std::vector<CheckedFile> ReadableFiles(const ImageBytes& image, const DeviceSettings& settings,
                                       std::vector<std::string>& notTaken) {
  const checking::Geometry g = checking::GeometryFor(settings);
  std::vector<CheckedFile> files;
  uint8_t sector[kSector];
  const int64_t bootSector = g.diskStartSector * kSector;
  if (image.ReadAt(bootSector, sector, kSector) != size_t(kSector) ||
      std::memcmp(sector + 82, "FAT32   ", 8) != 0) {
    notTaken.push_back("no volume begins at sector " + Dec(g.diskStartSector) +
                       ", where these device options put it, so no file can be read");
    return files;
  }
  auto fatEntry = [&](int64_t cluster) {
    uint8_t bytes[4];
    if (cluster < 0 || cluster >= g.fatEntries() ||
        image.ReadAt(g.FatEntryOffset(cluster), bytes, 4) != 4)
      return uint32_t{0};
    return checking::Little(bytes, 4);
  };
  std::unordered_map<std::string, int> names;  // the eleven bytes, and the entry that had them
  // The clusters each file taken out holds, first to last, and its entry: no two files share
  // one, so that what is taken out is never more than the image holds, and the chains walked are
  // never longer than the FAT.
  std::map<int64_t, std::pair<int64_t, int>> claimed;
  for (int index = 0; index < kMaxImageFiles; ++index) {
    const int64_t offset = g.rootStartSector * kSector + int64_t(index) * 32;
    if (index % kDirectoryEntriesPerSector == 0 &&
        image.ReadAt(offset, sector, kSector) != size_t(kSector)) {
      notTaken.push_back("the root directory is cut short at entry " + Dec(index + 1));
      break;
    }
    const uint8_t* entry = sector + (index % kDirectoryEntriesPerSector) * 32;
    if (entry[0] == 0) break;
    CheckedFile file;
    file.position = index + 1;
    file.entryOffset = offset;
    // The name as the image check shows it; an extension ends at its last byte other than NUL.
    file.shortName = std::string(reinterpret_cast<const char*>(entry), 8) + ".";
    if (uint8_t(file.shortName[0]) == 0x05) file.shortName[0] = char(0xE5);
    int extensionEnd = 11;
    while (extensionEnd > 8 && entry[extensionEnd - 1] == 0) --extensionEnd;
    file.shortName.append(reinterpret_cast<const char*>(entry + 8), size_t(extensionEnd - 8));
    file.firstCluster = checking::Little(entry + 20, 2) << 16 | checking::Little(entry + 26, 2);
    file.size = checking::Little(entry + 28, 4);
    file.sectors = SectorsForBytes(file.size);
    const std::string which = "directory entry " + Dec(index + 1) + " (" +
                              ShownShortName(file.shortName) + ", at byte " + Dec(offset) + ")";
    const uint8_t attributes = entry[11];
    if (entry[0] == 0xE5) {
      notTaken.push_back(which + ": marked deleted (0xE5)");
      continue;
    }
    if (attributes & (kAttributeFolder | kAttributeVolumeLabel)) {
      notTaken.push_back(
          which + ": its attributes " + checking::Hex(attributes, 2) + " make it " +
          (attributes & kAttributeFolder ? "a folder" : "a volume label or part of a long name") +
          ", not a file");
      continue;
    }
    const auto [first, isNew] =
        names.emplace(std::string(reinterpret_cast<const char*>(entry), 11), index + 1);
    if (!isNew) {
      notTaken.push_back(which + ": repeats the name of entry " + Dec(first->second));
      continue;
    }
    if (file.sectors > 0) {
      file.firstSector = g.SectorOf(file.firstCluster);
      const int64_t end = (file.firstSector + file.sectors) * kSector;
      if (file.firstCluster < 3 || end > image.size()) {
        notTaken.push_back(which + ": its " + Dec(file.size) + " bytes from cluster " +
                           Dec(file.firstCluster) + " do not lie inside the image of " +
                           Dec(image.size()) + " bytes");
        continue;
      }
      int64_t c = file.firstCluster;
      const int64_t last = c + file.sectors - 1;
      auto after = claimed.upper_bound(last);
      if (after != claimed.begin() && std::prev(after)->second.first >= c) {
        notTaken.push_back(which + ": its clusters " + Dec(c) + " to " + Dec(last) +
                           " are also those of directory entry " +
                           Dec(std::prev(after)->second.second));
        continue;
      }
      while (c < last && fatEntry(c) == uint32_t(c + 1)) ++c;
      if (c < last || fatEntry(c) != kEndOfChain) {
        notTaken.push_back(which + ": its chain in the FAT leaves the consecutive clusters " +
                           Dec(file.firstCluster) + " to " + Dec(last) + " at cluster " + Dec(c));
        continue;
      }
      claimed[file.firstCluster] = {last, index + 1};
    }
    files.push_back(file);
  }
  return files;
}

// Writes into the folder opened once: every file is made new in it, relative to that folder,
// never following a link, and takes its name only when nothing is at that name by then.
class FolderWriter {
 public:
  FolderWriter(const std::string& folder, ProgressSink& progress)
      : folder_(folder), progress_(progress), buffer_(kCopyBytes) {}

  // Makes the folder when it is not there, and opens it.
  void Open() {
    if (const std::error_code error = os::CreateFolder(folder_)) throw FileError(error, folder_);
    if (const std::error_code error = opened_.Open(folder_)) throw FileError(error, folder_);
  }

  // Refuses, before anything is written, to replace any of the names in the folder: whatever
  // is there, a link that leads nowhere included.
  void RefuseExisting(const std::vector<std::string>& names) const {
    std::vector<std::string> taken;
    for (const std::string& name : names) {
      os::NameKind kind = os::NameKind::missing;
      if (const std::error_code error = opened_.KindOf(name, kind))
        throw FileError(error, os::JoinPath(folder_, name));
      if (kind != os::NameKind::missing) taken.push_back(name);
    }
    if (taken.empty()) return;
    const std::string more =
        taken.size() > 1 ? " and " + Dec(int64_t(taken.size()) - 1) + " more of its names" : "";
    throw UserError("The folder " + PrintablePath(folder_) + " already holds " +
                    PrintablePath(taken[0]) + more +
                    "; nothing was taken out, so that nothing there is replaced: extract into "
                    "an empty or new folder");
  }

  // Copies count bytes of the image from offset into the folder's file name.
  void CopyOut(const ImageBytes& image, int64_t offset, int64_t count, const std::string& name,
               int64_t& done, int64_t total) {
    OutputFile out(buffer_.data(), buffer_.size() / 2);
    Create(out, name);
    uint8_t* piece = buffer_.data() + buffer_.size() / 2;
    const size_t pieceBytes = buffer_.size() / 2;
    for (int64_t left = count; left > 0;) {
      const size_t want = size_t(std::min<int64_t>(left, int64_t(pieceBytes)));
      if (image.ReadAt(offset, piece, want) != want)
        throw InternalError("the checked image ends inside " + name);
      out.Write(piece, want);
      offset += int64_t(want);
      left -= int64_t(want);
      done += int64_t(want);
      progress_.Progress(ProgressPhase::extracting, done, total);
    }
    PutInPlace(out);
  }

  void WriteBytes(const std::string& name, const void* data, size_t count) {
    OutputFile out(buffer_.data(), buffer_.size());
    Create(out, name);
    out.Write(data, count);
    PutInPlace(out);
  }

 private:
  void Create(OutputFile& out, const std::string& name) const {
    out.CreateIn(opened_, folder_, name, OutputFile::AtName::keep);
  }

  // A name taken while the file was written stops the extraction: what stands in the folder
  // is said, so that nobody takes a part for the whole.
  void PutInPlace(OutputFile& out) {
    out.Close();
    try {
      out.MoveIntoPlace();
    } catch (const UserError& e) {
      throw UserError(std::string(e.what()) + "; extracting stopped there, and the folder " +
                      PrintablePath(folder_) + " holds only the " + Dec(placed_) +
                      " files taken out before it");
    }
    ++placed_;
  }

  const std::string& folder_;
  ProgressSink& progress_;
  std::vector<uint8_t> buffer_;
  os::Folder opened_;
  int64_t placed_ = 0;
};

// The full path of the folder that holds the firmware of the player choice, as the boot area
// was checked against it; empty when choice needs none or the firmware is built in.
std::string FirmwareFolderOf(BootChoice choice, const std::string& givenFolder) {
  const PlayerFirmwareKind* kind = FirmwareKindOf(choice);
  if (!kind) return {};
  try {
    const std::optional<PlayerFirmware> firmware = FindPlayerFirmware(*kind, givenFolder);
    if (firmware && !firmware->path.empty()) return os::FullPath(FolderOf(firmware->path));
  } catch (const UserError&) {
  }
  return {};
}

}  // namespace

ExtractResult ExtractImage(const ExtractRequest& request, ProgressSink& progress) {
  ExtractResult result;
  DeviceSettings& settings = result.listSettings;
  settings = request.settings;
  const FileBytes file(request.imagePath);
  ImageForm form = FindImageForm(file, settings);
  std::vector<uint8_t> bootCode;
  CheckOptions options;
  options.erasedTailAllowed = true;  // a whole chip read back: the image, then erased sectors
  {
    const ImageFileView view(file, form);
    const BootChoice found =
        FindBootChoice(view.image(), settings, bootCode, &result.bootRecognition);
    if (!request.bootGiven) {
      settings.bootChoice = found;
      options.bootContentFromImage = found == BootChoice::bootFile;
    }
  }
  result.check = CheckImage(request.imagePath, settings, {}, progress, options);
  if (!result.check.ok() && !request.force) return result;
  form = result.check.spareDump ? ImageForm::spareDump : ImageForm::plain;
  const ImageFileView view(file, form);
  const ImageBytes& image = view.image();

  std::vector<CheckedFile> files =
      result.check.ok() ? result.check.files : ReadableFiles(image, settings, result.notTaken);
  // Every file goes out under a plain name, its 8.3 name where that is one; the list file and
  // the boot code file keep theirs.
  ExtractedNames taken;
  taken.Take(kExtractedListName);
  taken.Take(kExtractedBootName);
  std::vector<std::string> names;
  for (const CheckedFile& f : files) names.push_back(taken.Take(ExtractedFileName(f.shortName)));

  if (settings.bootChoice == BootChoice::bootFile)
    settings.bootFileName = os::JoinPath(request.folder, kExtractedBootName);
  std::vector<std::string> outputs = names;
  outputs.push_back(kExtractedListName);
  if (settings.bootChoice == BootChoice::bootFile) outputs.push_back(kExtractedBootName);
  FolderWriter writer(request.folder, progress);
  writer.Open();
  writer.RefuseExisting(outputs);
  result.listPath = os::JoinPath(request.folder, kExtractedListName);
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(os::JoinPath(request.folder, name));
  std::vector<std::string_view> listed(paths.begin(), paths.end());
  // write --list finds the player firmware where the boot area was found to hold it.
  settings.firmwareFolder = FirmwareFolderOf(settings.bootChoice, request.settings.firmwareFolder);
  // The list's text first: a name it cannot hold stops the extraction before any file is made.
  const std::string listText =
      ImageListText(settings, listed, result.listPath, FirmwareFolderInList::named);

  int64_t total = 0, done = 0;
  for (const CheckedFile& f : files) total += f.size;
  for (size_t i = 0; i < files.size(); ++i)
    writer.CopyOut(image, files[i].firstSector * kSector, files[i].size, names[i], done, total);
  if (settings.bootChoice == BootChoice::bootFile) {
    writer.WriteBytes(kExtractedBootName, bootCode.data(), bootCode.size());
    result.bootCodePath = settings.bootFileName;
  }
  writer.WriteBytes(kExtractedListName, listText.data(), listText.size());
  result.extracted = true;
  for (const CheckedFile& f : files) result.shortNames.push_back(f.shortName);
  const bool compared = result.check.ok() && result.notTaken.empty() && request.compareList;
  if (compared)
    result.differences = request.compareList(result.listPath, names, image, result.check);
  result.sameImage = compared && result.differences.empty();
  result.files = std::move(names);
  return result;
}

}  // namespace imagegen
