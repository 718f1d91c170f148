#include "output/image_plan.h"

#include <cstring>

#include "model/errors.h"
#include "model/image_files.h"
#include "model/integer_text.h"
#include "model/output_file.h"
#include "model/source_file.h"
#include "os/system_error.h"
#include "output/boot_area.h"
#include "output/image_tables.h"

namespace imagegen {

namespace {

constexpr int kEntryName = 0;          // 8 bytes: ShortName characters 1-8
constexpr int kEntryExtension = 8;     // 3 bytes: ShortName characters 10-12
constexpr int kEntryClusterHigh = 20;  // 2 bytes: first cluster, high 16 bits
constexpr int kEntryClusterLow = 26;   // 2 bytes: first cluster, low 16 bits
constexpr int kEntrySize = 28;         // 4 bytes: file size in bytes

std::string Number(int64_t value) { return std::to_string(value); }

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

// The output that the file of this identity is, or none.
const ExistingOutput* OutputWithIdentity(const std::vector<ExistingOutput>& outputs,
                                         const os::FileIdentity& identity) {
  for (const ExistingOutput& o : outputs) {
    if (o.identity == identity) return &o;
  }
  return nullptr;
}

// The output that the file at path is, or none.
const ExistingOutput* OutputThatIs(const std::vector<ExistingOutput>& outputs, const char* path) {
  os::FileIdentity identity;
  if (!FindFileIdentity(path, identity)) return nullptr;
  return OutputWithIdentity(outputs, identity);
}

// What the disk said of a listed file when the plan looked, once for both the outputs' check and
// the measuring: looking up thousands of paths twice costs more than the rest of a plan.
struct ListedFacts {
  std::error_code error;
  os::PathFacts facts;
};

std::vector<ListedFacts> InspectListedFiles(const ImageList& list) {
  std::vector<ListedFacts> listed(size_t(list.count()));
  for (int i = 0; i < list.count(); ++i) {
    const ImageEntry& entry = list.entry(i);
    if (entry.inImage()) continue;
    ListedFacts& l = listed[size_t(i)];
    l.error = os::CurrentDisk().Inspect(entry.path.data(), l.facts);  // NUL-terminated
  }
  return listed;
}

[[noreturn]] void RefuseReplacing(const std::string& shownAs, const ExistingOutput& output) {
  throw UserError(shownAs + " is the file " + output.path +
                  " that this write would replace; choose another image name");
}

// The inputs named by the write's own settings and list: each listed file on disk, the boot
// code file and the player firmware. Their names are made only for the message.
void RefuseOwnOutputs(const std::string& imagePath, const DeviceSettings& settings,
                      const ImageList& list, const std::vector<ListedFacts>& listed,
                      const std::optional<PlayerFirmware>& firmware) {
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
    const ListedFacts& l = listed[size_t(i)];
    if (entry.inImage() || l.error || l.facts.kind == os::PathKind::missing) continue;
    if (const ExistingOutput* o = OutputWithIdentity(outputs, l.facts.identity))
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
int64_t MeasureListedFile(const ImageEntry& e, const ListedFacts& listed) {
  const char* path = e.path.data();  // the list keeps its paths NUL-terminated
  int64_t bytes;
  try {
    bytes = MeasureInspectedFile(path, listed.error, listed.facts);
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
                    os::SystemErrorFor(std::errc::no_such_file_or_directory));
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
                    os::SystemErrorFor(std::errc::no_such_file_or_directory));
  if (image.size() != source.fileBytes)
    throw UserError("The image " + source.path + " changed since its files were listed (it was " +
                    Number(source.fileBytes) + " bytes, now " + Number(image.size()) +
                    "); open it again");
}

// Measures one listed file (a file of the opened image by its size there) and gives it a chain
// of consecutive clusters; a file of no sectors gets no cluster, as FAT stores an empty file.
void PlanFile(const ImageEntry& e, const ListedFacts& listed, int index, DeviceLayout& layout,
              ImageTables& tables, PlannedFile& planned) {
  const int64_t bytes = e.inImage() ? e.imageBytes : MeasureListedFile(e, listed);
  layout.currentFileSize = bytes;
  const int64_t sectors = SectorsForBytes(bytes);
  const int64_t remaining = int64_t{layout.totalSectors} - layout.nextFreeSector;
  if (sectors > remaining)
    throw UserError(std::string(kNoSpaceRefusal) + ": " + std::string(e.path) + " needs " +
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

// The FAT and the root directory for the list, in the tables: the root directory's chain, then
// each file's in list order.
void PlanVolume(const ImageList& list, const std::vector<ListedFacts>& listed,
                ImageTables& tables, ImagePlan& plan) {
  DeviceLayout& layout = plan.layout;
  layout.nextFreeSector = layout.rootStartSector;
  tables.fatTable[0] = kEndOfChain;
  tables.fatTable[1] = kEndOfChain;
  for (int32_t i = 1; i < layout.rootSectors; ++i) ChainNext(layout, tables);
  ChainEnd(layout, tables);
  plan.dataStartSector = layout.nextFreeSector;
  plan.files.resize(size_t(list.count()));
  for (int k = 0; k < list.count(); ++k)
    PlanFile(list.entry(k), listed[size_t(k)], k, layout, tables, plan.files[size_t(k)]);
  plan.imageSectors = layout.nextFreeSector;
}

}  // namespace

void RefuseOutputPaths(const std::string& imagePath) {
  for (const std::string& output : {imagePath, ReportPath(imagePath), SparePath(imagePath)})
    CheckOutputPath(output);
}

void RefuseInputsAmongOutputs(const std::string& imagePath, const std::vector<WriteInput>& inputs) {
  const std::vector<ExistingOutput> outputs = ExistingOutputs(imagePath);
  if (outputs.empty()) return;
  for (const WriteInput& input : inputs) {
    if (const ExistingOutput* o = OutputThatIs(outputs, input.path.c_str()))
      RefuseReplacing(input.shownAs, *o);
  }
}

ImagePlan PlanImage(const ImageRequest& request) {
  const DeviceSettings& settings = request.settings;
  const ImageList& list = request.list;
  if (list.count() > kMaxImageFiles) throw UserError(FullListRefusal());
  // A dry run may plan an image without naming it: then there are no outputs to check.
  if (!request.imagePath.empty()) RefuseOutputPaths(request.imagePath);
  RefuseBootFileOfWrongKind(settings);
  ImagePlan plan;
  plan.firmware = FirmwareForWrite(settings);
  const std::vector<ListedFacts> listed = InspectListedFiles(list);
  if (!request.imagePath.empty())
    RefuseOwnOutputs(request.imagePath, settings, list, listed, plan.firmware);
  RefuseChangedSourceImage(list);
  RecalcLayout(settings, list, plan.layout);
  RefuseLayoutOutsideDevice(plan.layout);
  // Settings texts are checked now, so that a typing error creates no file.
  if (settings.memoryKind == MemoryKind::nand) ConvertIntegerText(settings.accessTimeText);
  auto tables = std::make_shared<ImageTables>();
  PlanVolume(list, listed, *tables, plan);
  plan.tables = std::move(tables);
  // The boot code is read last of all, as the first bytes the write will need: a file that
  // cannot be read stops the write before any output file is made.
  plan.bootContent.resize(kBootContentBytes);
  PrepareBootArea(settings, plan.layout, plan.firmware ? &*plan.firmware : nullptr,
                  plan.bootContent.data(), plan.notices);
  return plan;
}

}  // namespace imagegen
