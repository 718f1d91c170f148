#include "output/image_writer.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "model/errors.h"
#include "model/integer_text.h"
#include "model/source_file.h"
#include "output/boot_area.h"
#include "output/spare_image.h"

namespace imagegen {

namespace {

constexpr int kEntryName = 0;          // 8 bytes: ShortName characters 1-8
constexpr int kEntryExtension = 8;     // 3 bytes: ShortName characters 10-12
constexpr int kEntryClusterHigh = 20;  // 2 bytes: first cluster, high 16 bits
constexpr int kEntryClusterLow = 26;   // 2 bytes: first cluster, low 16 bits
constexpr int kEntrySize = 28;         // 4 bytes: file size in bytes

std::string Number(int64_t value) { return std::to_string(value); }

// Writes "k/n" into text, which must hold 24 characters; returns its length.
size_t FormatCounter(char* text, int k, int n) {
  char* end = std::to_chars(text, text + 11, k).ptr;
  *end++ = '/';
  return size_t(std::to_chars(end, end + 11, n).ptr - text);
}

// The write's own output files, those that are there: an input that is one of them would be
// destroyed before it is read. The lock file counts too: it goes when the write ends.
struct ExistingOutput {
  std::string path;
  os::FileIdentity identity;
};

std::vector<ExistingOutput> ExistingOutputs(const std::string& imagePath) {
  std::vector<ExistingOutput> outputs;
  for (const std::string& path :
       {imagePath, ReportPath(imagePath), SparePath(imagePath), imagePath + ".lock"}) {
    ExistingOutput o{path, {}};
    if (FindFileIdentity(path.c_str(), o.identity)) outputs.push_back(o);
  }
  return outputs;
}

// The output that the file at path is, or none.
const ExistingOutput* OutputThatIs(const std::vector<ExistingOutput>& outputs, const char* path) {
  os::FileIdentity identity;
  if (!FindFileIdentity(path, identity)) return nullptr;
  for (const ExistingOutput& o : outputs) {
    if (o.identity == identity) return &o;
  }
  return nullptr;
}

[[noreturn]] void RefuseReplacing(const std::string& shownAs, const ExistingOutput& output) {
  throw UserError(shownAs + " is the file " + output.path +
                  " that this write would replace; choose another image name");
}

// The inputs named by the write's own settings and list: each listed file on disk, the boot
// code file and the player firmware. Their names are made only for the message.
void RefuseOwnOutputs(const std::string& imagePath, const DeviceSettings& settings,
                      const ImageList& list, const std::optional<PlayerFirmware>& firmware) {
  const std::vector<ExistingOutput> outputs = ExistingOutputs(imagePath);
  if (outputs.empty()) return;
  // Two outputs that are one file through a link would overwrite each other: the spare copy
  // would empty the image it copies, the report would land inside the image.
  for (size_t i = 0; i < outputs.size(); ++i) {
    for (size_t j = i + 1; j < outputs.size(); ++j) {
      const ExistingOutput &a = outputs[i], &b = outputs[j];
      if (a.identity == b.identity)
        throw UserError("The files " + a.path + " and " + b.path +
                        " are one file on disk; remove the link or choose another image name");
    }
  }
  // A file of the opened image is read from it before the outputs take their names, so the
  // image may be written over itself.
  for (int i = 0; i < list.count(); ++i) {
    const ImageEntry& entry = list.entry(i);
    if (entry.inImage()) continue;
    if (const ExistingOutput* o = OutputThatIs(outputs, entry.path.data()))
      RefuseReplacing("The listed file " + std::string(entry.path), *o);
  }
  if (settings.bootChoice == BootChoice::bootFile) {
    if (const ExistingOutput* o = OutputThatIs(outputs, settings.bootFileName.c_str()))
      RefuseReplacing("The boot code file " + settings.bootFileName, *o);
  }
  if (firmware && !firmware->path.empty()) {
    if (const ExistingOutput* o = OutputThatIs(outputs, firmware->path.c_str()))
      RefuseReplacing("The player firmware " + firmware->path, *o);
  }
}

}  // namespace

void RefuseInputsAmongOutputs(const std::string& imagePath, const std::vector<WriteInput>& inputs) {
  const std::vector<ExistingOutput> outputs = ExistingOutputs(imagePath);
  if (outputs.empty()) return;
  for (const WriteInput& input : inputs) {
    if (const ExistingOutput* o = OutputThatIs(outputs, input.path.c_str()))
      RefuseReplacing(input.shownAs, *o);
  }
}

namespace {

void RefuseLayoutOutsideDevice(const DeviceLayout& layout) {
  if (layout.diskStartSector < 0)
    throw UserError("The start sector " + Number(layout.diskStartSector) +
                    " is negative; the volume cannot begin before the device");
  const int64_t fixedEnd = int64_t{layout.rootStartSector} + layout.rootSectors;
  if (fixedEnd > layout.totalSectors)
    throw UserError("The volume's boot sector, FAT and root directory end at sector " +
                    Number(fixedEnd) + ", past the end of the device at sector " +
                    Number(layout.totalSectors) +
                    "; choose a larger device or a smaller start sector");
}

void FillDirectoryEntry(uint8_t* entry, const ShortName& name, int32_t firstCluster,
                        int64_t bytes) {
  std::memcpy(entry + kEntryName, name.data(), 8);
  std::memcpy(entry + kEntryExtension, name.data() + 9, 3);
  // A first byte of 0xE5 marks a deleted entry; FAT stores such a name with 0x05 instead.
  if (uint8_t(entry[kEntryName]) == 0xE5) entry[kEntryName] = 0x05;
  PutWord(entry, kEntryClusterHigh, uint16_t(uint32_t(firstCluster) >> 16));
  PutWord(entry, kEntryClusterLow, uint16_t(firstCluster));
  PutLong(entry, kEntrySize, uint32_t(bytes));
}

// The byte size of a listed file on disk, which must still be there. Found without opening the
// file: the copy opens it and finds any change since.
int64_t MeasureListedFile(const ImageEntry& e) {
  const char* path = e.path.data();  // the list keeps its paths NUL-terminated
  int64_t bytes;
  try {
    bytes = MeasureFileBySize(path);
  } catch (const UserError&) {
    // A file that says it is empty but holds bytes (the system's status pages) would fail only
    // after the image is complete; one that is no longer a regular file could block the copy.
    if (KindOfFile(path) == FileKind::regular) throw;
    throw UserError("Not a regular file: " + std::string(e.path) +
                    " (it was listed, but is now a pipe or a device; add it again or clear the "
                    "image)");
  }
  // A listed file that is gone (or has become a folder) would be an empty file on the image.
  if (bytes < 0)
    throw FileError("File not found", std::string(e.path),
                    "it was listed, but is gone; add it again or clear the image",
                    std::make_error_code(std::errc::no_such_file_or_directory));
  return bytes;
}

// The files of an opened image are read from it as it was when it was opened.
void RefuseChangedSourceImage(const ImageList& list) {
  const SourceImage& source = list.sourceImage();
  bool used = false;
  for (int i = 0; i < list.count() && !used; ++i) used = list.entry(i).inImage();
  if (!used) return;
  InputFile image;
  if (!image.Open(source.path))
    throw FileError("File not found", source.path,
                    "the image whose files are listed \"(in image)\" is gone; open it again "
                    "or clear the image",
                    std::make_error_code(std::errc::no_such_file_or_directory));
  if (image.size() != source.fileBytes)
    throw UserError("The image " + source.path + " changed since its files were listed (it was " +
                    Number(source.fileBytes) + " bytes, now " + Number(image.size()) +
                    "); open it again");
}

// Measures one listed file (a file of the opened image by its size there) and gives it a chain
// of consecutive clusters; a file of no sectors gets no cluster, as FAT stores an empty file.
void PlanFile(const ImageEntry& e, int index, DeviceLayout& layout, ImageTables& tables,
              PlannedFile& planned) {
  const int64_t bytes = e.inImage() ? e.imageBytes : MeasureListedFile(e);
  layout.currentFileSize = bytes;
  const int64_t sectors = SectorsForBytes(bytes);
  const int64_t remaining = int64_t{layout.totalSectors} - layout.nextFreeSector;
  if (sectors > remaining)
    throw UserError("Not enough space on device: " + std::string(e.path) + " needs " +
                    Number(sectors) + " sectors, but only " + Number(remaining) + " are left");
  planned.shortName = e.shortName;
  planned.bytes = bytes;
  planned.sectors = int32_t(sectors);
  planned.firstSector = sectors == 0 ? 0 : layout.nextFreeSector;
  planned.firstCluster = sectors == 0 ? 0 : SectorToCluster(layout, layout.nextFreeSector);
  FillDirectoryEntry(tables.directoryEntry(index), e.shortName, planned.firstCluster, bytes);
  if (sectors == 0) return;
  for (int64_t i = 1; i < sectors; ++i) ChainNext(layout, tables);
  ChainEnd(layout, tables);
}

void WriteBootArea(const DeviceLayout& layout, ImageTables& tables, OutputFile& image) {
  const int32_t bufferSectors = int32_t(kSectorBufferBytes / kSectorBytes);
  const int32_t fromBuffer = std::min(layout.diskStartSector, bufferSectors);
  image.Write(tables.sectorBuffer.data(), size_t(fromBuffer) * kSectorBytes);
  if (layout.diskStartSector > bufferSectors)
    image.Fill(0xFF, size_t(layout.diskStartSector - bufferSectors) * kSectorBytes);
}

// The FAT as the plan left it: entries after the image's last cluster were never set
// after the tables were reset, so those sectors are written as zeros without reading them.
void WriteFat(const ImagePlan& plan, const ImageTables& tables, OutputFile& image) {
  const DeviceLayout& layout = plan.layout;
  const int64_t entriesPerSector = kSectorBytes / 4;
  const int64_t usedEntries = SectorToCluster(layout, plan.imageSectors);
  int32_t s = 0;
  for (; s < layout.fatSectors && s * entriesPerSector < usedEntries; ++s) {
    const uint32_t* entries = &tables.fatTable[size_t(s * entriesPerSector)];
    uint8_t* sector = image.Reserve(kSectorBytes);
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(sector, entries, kSectorBytes);  // already in the image's byte order
    } else {
      for (int j = 0; j < entriesPerSector; ++j) PutLong(sector, 4 * j, entries[j]);
    }
    image.Commit(kSectorBytes);
  }
  image.Fill(0, size_t(layout.fatSectors - s) * kSectorBytes);
}

void WriteRootDirectory(const DeviceLayout& layout, const ImageTables& tables, OutputFile& image) {
  const size_t bytes = size_t(layout.rootSectors) * kSectorBytes;
  const size_t fromTable = std::min(bytes, tables.directoryTable.size());
  image.Write(tables.directoryTable.data(), fromTable);
  image.Fill(0, bytes - fromTable);  // entries past the table's end are all zero
}

}  // namespace

void ComposeBootSector(const DeviceLayout& layout, uint8_t* sector) {
  std::memset(sector, 0, kSectorBytes);
  sector[0] = 0xE9;                        // jump instruction, displacement 0
  std::memcpy(sector + 3, "MSWIN4.1", 8);  // OEM name
  PutWord(sector, 11, kSectorBytes);       // bytes per sector
  sector[13] = 1;                          // sectors per cluster
  PutWord(sector, 14, 1);                  // reserved sectors: the boot sector alone
  sector[16] = 1;                          // number of FATs
  sector[21] = 0xFF;                       // media descriptor
  PutLong(sector, 32, uint32_t(layout.totalSectors - layout.diskStartSector));  // to device end
  PutLong(sector, 36, uint32_t(layout.fatSectors));  // FAT size, for the whole device
  PutLong(sector, 44, 2);                            // root directory cluster
  std::memcpy(sector + 71, "QENTDISKIMG", 11);       // volume label
  std::memcpy(sector + 82, "FAT32   ", 8);           // file system type
  sector[510] = 0x55;                                // signature
  sector[511] = 0xAA;
}

ImagePlan PlanImage(const std::string& imagePath, const DeviceSettings& settings,
                    const ImageList& list, DeviceLayout& layout, ImageTables& tables,
                    Hooks& hooks) {
  if (list.count() > kMaxImageFiles)
    throw UserError("The image list has " + Number(list.count()) +
                    " files; an image holds at most " + std::to_string(kMaxImageFiles));
  // A dry run may plan an image without naming it: then there are no outputs to check.
  if (!imagePath.empty()) {
    for (const std::string& output : {imagePath, ReportPath(imagePath), SparePath(imagePath)})
      CheckOutputPath(output);
  }
  RefuseBootFileOfWrongKind(settings);
  std::optional<PlayerFirmware> firmware = FirmwareForWrite(settings);
  if (!imagePath.empty()) RefuseOwnOutputs(imagePath, settings, list, firmware);
  RefuseChangedSourceImage(list);
  RecalcLayout(settings, list, layout, hooks);
  RefuseLayoutOutsideDevice(layout);
  // Settings texts are checked now, so that a typing error creates no file.
  if (settings.memoryKind == MemoryKind::nand) ConvertIntegerText(settings.accessTimeText);

  tables.Reset();
  layout.nextFreeSector = layout.rootStartSector;
  tables.fatTable[0] = kEndOfChain;
  tables.fatTable[1] = kEndOfChain;
  for (int32_t i = 1; i < layout.rootSectors; ++i) ChainNext(layout, tables);
  ChainEnd(layout, tables);
  ImagePlan plan;
  plan.dataStartSector = layout.nextFreeSector;
  plan.files.resize(size_t(list.count()));
  for (int k = 0; k < list.count(); ++k)
    PlanFile(list.entry(k), k, layout, tables, plan.files[size_t(k)]);
  plan.imageSectors = layout.nextFreeSector;
  plan.layout = layout;
  plan.firmware = std::move(firmware);
  return plan;
}

void AppendFileData(std::string_view sourcePath, int64_t plannedBytes, InputFile& file,
                    OutputFile& image, Hooks& hooks, int64_t totalBytes) {
  // Planning found a regular file of plannedBytes here; a file that has changed since shows it
  // by its bytes: too few, or one more than planned.
  if (!file.OpenKnownFile(sourcePath)) {
    if (plannedBytes == 0) return;
    throw FileError::NotFound(std::string(sourcePath));
  }
  auto changed = [&] {
    return UserError("File changed while the image was written: " + std::string(sourcePath));
  };
  int64_t remaining = plannedBytes;
  // Through the image's buffer, filled to its end each time.
  bool endFound = false;
  while (remaining > 0) {
    size_t room;
    uint8_t* run = image.ReserveRest(room);
    const size_t want = size_t(std::min<int64_t>(remaining, int64_t(room)));
    // The file's last run asks for one byte more where there is room for it: a grown file gives
    // it, and one read both takes the last bytes and finds the end.
    const bool askPastEnd = int64_t(want) == remaining && want < room;
    const size_t got = file.ReadEnough(run, want, askPastEnd ? want + 1 : want);
    if (got > want) throw changed();
    if (got < want) {
      // Short before any byte was taken: the file was changed before its copy began.
      if (remaining == plannedBytes) throw changed();
      throw FileError::ReadBeyondEnd(std::string(sourcePath));
    }
    image.Commit(want);
    remaining -= int64_t(want);
    endFound = askPastEnd;
    if (remaining > 0)
      hooks.ShowByteProgress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
  }
  char extra;
  if (!endFound && file.Read(&extra, 1) != 0) throw changed();
  file.Close();
  // The last sector is filled up with 0xFF after the file's last byte.
  image.Fill(0xFF, size_t(SectorsForBytes(plannedBytes) * kSectorBytes - plannedBytes));
  if (plannedBytes > 0)
    hooks.ShowByteProgress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
}

void AppendImageFileData(const SourceImage& source, const ImageEntry& entry, InputFile& file,
                         OutputFile& image, Hooks& hooks, int64_t totalBytes) {
  if (entry.imageBytes == 0) return;
  if (!file.Open(source.path)) throw FileError::NotFound(source.path);
  if (file.size() != source.fileBytes)
    throw UserError("The image " + source.path + " changed while its files were read");
  // A dump keeps 16 spare bytes after each sector's 512 data bytes: its data is read sector by
  // sector. A plain image holds the file's bytes in one run.
  const int64_t record = source.spareDump ? kSpareSectorBytes : kSectorBytes;
  // Through the image's buffer, filled to its end each time, as a file on disk goes.
  for (int64_t done = 0; done < entry.imageBytes;) {
    size_t room;
    uint8_t* run = image.ReserveRest(room);
    const size_t want = size_t(std::min<int64_t>(entry.imageBytes - done, int64_t(room)));
    for (size_t got = 0; got < want;) {
      const int64_t at = entry.imageOffset + done + int64_t(got);
      const size_t piece = source.spareDump
                               ? std::min(want - got, size_t(kSectorBytes - at % kSectorBytes))
                               : want - got;
      const int64_t offset = at / kSectorBytes * record + at % kSectorBytes;
      if (file.ReadAt(offset, run + got, piece) != piece)
        throw FileError::ReadBeyondEnd(source.path);
      got += piece;
    }
    image.Commit(want);
    done += int64_t(want);
    if (done < entry.imageBytes)
      hooks.ShowByteProgress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
  }
  // The last sector is filled up with 0xFF after the file's last byte.
  image.Fill(0xFF, size_t(SectorsForBytes(entry.imageBytes) * kSectorBytes - entry.imageBytes));
  hooks.ShowByteProgress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
  file.Close();
}

namespace {

// The image and its report; with a spare copy, that copy too, made from the image's buffer as
// each run of the image's bytes is written. Leaves the spare copy to be closed.
ImagePlan WriteOutputs(const std::string& imagePath, const DeviceSettings& settings,
                       const ImageList& list, DeviceLayout& layout, ImageTables& tables,
                       Hooks& hooks, const ReportClock& clock, SpareImageCopy* spare) {
  ImagePlan plan = PlanImage(imagePath, settings, list, layout, tables, hooks);
  const int n = list.count();

  BuildReport report(clock);
  report.Open(imagePath, settings);
  report.WriteLayout(plan);
  for (int k = 0; k < n; ++k) {
    const ImageEntry& e = list.entry(k);
    report.WriteFileLine(plan.files[size_t(k)].shortName,
                         e.inImage() ? std::string_view(kInImageText) : e.path);
  }

  OutputFile image(tables.imageBuffer.data(), tables.imageBuffer.size());
  const int64_t imageBytes = int64_t{plan.imageSectors} * kSectorBytes;
  image.Create(imagePath);
  image.Preallocate(imageBytes);
  if (spare) {
    spare->Create(imagePath);
    spare->Preallocate(imageBytes);
    image.CopyTo(spare);
  }
  PrepareBootArea(settings, plan.layout, plan.firmware ? &*plan.firmware : nullptr,
                  tables.sectorBuffer.data(), hooks);
  WriteBootArea(plan.layout, tables, image);
  ComposeBootSector(plan.layout, tables.sectorBuffer.data());
  image.Write(tables.sectorBuffer.data(), kSectorBytes);
  WriteFat(plan, tables, image);
  WriteRootDirectory(plan.layout, tables, image);

  // Reused for every file, so that the copy allocates nothing per file once they have grown.
  InputFile source;
  std::string title, status;
  for (int k = 0; k < n; ++k) {
    char counter[32];  // "k/N"
    const size_t length = FormatCounter(counter, k + 1, n);
    SetCountingTitle(title, {counter, length});
    status.assign("Adding file ").append(counter, length).append("  ");
    hooks.SetApplicationTitle(title);
    hooks.SetProgressText(status);
    hooks.RepaintNow();
    if (list.entry(k).inImage()) {
      AppendImageFileData(list.sourceImage(), list.entry(k), source, image, hooks, imageBytes);
    } else {
      AppendFileData(list.entry(k).path, plan.files[size_t(k)].bytes, source, image, hooks,
                     imageBytes);
    }
  }
  image.Close();
  report.Finish();
  // The spare copy of an earlier write no longer matches; it goes before the new files take
  // their names, so that an interruption between leaves no mismatched pair.
  RemoveFileIfPresent(SparePath(imagePath));
  report.MoveIntoPlace();
  image.MoveIntoPlace();
  return plan;
}

}  // namespace

ImagePlan WriteImage(const std::string& imagePath, const DeviceSettings& settings,
                     const ImageList& list, DeviceLayout& layout, ImageTables& tables, Hooks& hooks,
                     const ReportClock& clock) {
  return WriteOutputs(imagePath, settings, list, layout, tables, hooks, clock, nullptr);
}

ImagePlan WriteImageFiles(const std::string& imagePath, const DeviceSettings& settings,
                          const ImageList& list, DeviceLayout& layout, ImageTables& tables,
                          Hooks& hooks, const ReportClock& clock) {
  for (const std::string& output : {imagePath, ReportPath(imagePath), SparePath(imagePath)})
    CheckOutputPath(output);
  const ImageWriteLock lock(imagePath);
  SpareImageCopy spare(tables.spareBuffer.data(), tables.spareBuffer.size());
  ImagePlan plan = WriteOutputs(imagePath, settings, list, layout, tables, hooks, clock, &spare);
  // The image is in place; a failure of the spare copy, kept until now, leaves it so, and says
  // so.
  hooks.SetApplicationTitle(kSpareCreationTitle);
  hooks.SetProgressText(kSpareProgressText);
  hooks.RepaintNow();
  try {
    spare.Close();
    hooks.ShowByteProgress(ProgressPhase::writingSpareCopy, spare.bytesWritten(),
                           spare.bytesWritten());
    spare.MoveIntoPlace();
  } catch (const FileError& e) {
    const std::string reason = e.code() ? e.code().message() + "; " : "";
    throw FileError(e.message(), e.path(),
                    reason + "the image " + imagePath + " and its report " + ReportPath(imagePath) +
                        " were written, the spare copy was not",
                    e.code());
  }
  hooks.SetProgressText("");
  return plan;
}

}  // namespace imagegen
