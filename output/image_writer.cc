#include "output/image_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "model/errors.h"
#include "model/image_files.h"
#include "model/image_write_lock.h"
#include "model/source_file.h"
#include "output/image_tables.h"
#include "output/spare_image.h"

namespace imagegen {

namespace {

// Between two runs of bytes: a write the user stopped ends here, its temporary files going with
// the objects that made them.
void StopWhenAsked(ProgressSink& progress) {
  if (progress.StopAsked()) throw WriteStopped();
}

// The boot content, then 0xFF up to the volume's boot sector.
void WriteBootArea(const ImagePlan& plan, OutputFile& image) {
  const int32_t contentSectors = int32_t(plan.bootContent.size() / kSectorBytes);
  const int32_t fromContent = std::min(plan.layout.diskStartSector, contentSectors);
  image.Write(plan.bootContent.data(), size_t(fromContent) * kSectorBytes);
  if (plan.layout.diskStartSector > contentSectors)
    image.Fill(0xFF, size_t(plan.layout.diskStartSector - contentSectors) * kSectorBytes);
}

// The FAT as the plan left it: entries after the image's last cluster were never set in the
// plan's fresh tables, so those sectors are written as zeros without reading them.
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

// Appends the source file's data as whole sectors, the last one filled up with 0xFF. The file
// must still have the size it had when the image was planned (UserError otherwise). Reports the
// image's progress towards totalBytes. The file object is the caller's, kept for
// many files, so that nothing is allocated per file.
void AppendFileData(std::string_view sourcePath, int64_t plannedBytes, InputFile& file,
                    OutputFile& image, ProgressSink& progress, int64_t totalBytes,
                    CopiedBytesObserver* observer) {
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
    StopWhenAsked(progress);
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
    if (observer) observer->TakeBytes(run, want);
    image.Commit(want);
    remaining -= int64_t(want);
    endFound = askPastEnd;
    if (remaining > 0)
      progress.Progress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
  }
  char extra;
  if (!endFound && file.Read(&extra, 1) != 0) throw changed();
  file.Close();
  // The last sector is filled up with 0xFF after the file's last byte.
  image.Fill(0xFF, size_t(SectorsForBytes(plannedBytes) * kSectorBytes - plannedBytes));
  if (plannedBytes > 0)
    progress.Progress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
}

// A file of the opened image, read from it: the whole sectors that hold it when that image is a
// dump.
class SourceImageReader {
 public:
  explicit SourceImageReader(const SourceImage& source) : source_(source) {
    if (source.spareDump) records_.resize(kDumpRecordsAtOnce * kSpareSectorBytes);
  }
  size_t ReadAt(const InputFile& file, int64_t offset, uint8_t* buffer, size_t count) {
    if (!source_.spareDump) return file.ReadAt(offset, buffer, count);
    const auto readDump = [&file](int64_t at, uint8_t* records, size_t bytes) {
      return file.ReadAt(at, records, bytes);
    };
    return ReadDumpData(readDump, records_, offset, buffer, count);
  }

 private:
  static constexpr size_t kDumpRecordsAtOnce = 128;
  const SourceImage& source_;
  std::vector<uint8_t> records_;
};

// Appends the bytes of a file of the list's source image, read from it, as AppendFileData
// appends a file on disk.
void AppendImageFileData(const SourceImage& source, const ImageEntry& entry, InputFile& file,
                         SourceImageReader& reader, OutputFile& image, ProgressSink& progress,
                         int64_t totalBytes) {
  if (entry.imageBytes == 0) return;
  if (!file.Open(source.path)) throw FileError::NotFound(source.path);
  if (file.size() != source.fileBytes)
    throw UserError("The image " + source.path + " changed while its files were read");
  // Through the image's buffer, filled to its end each time, as a file on disk goes.
  for (int64_t done = 0; done < entry.imageBytes;) {
    StopWhenAsked(progress);
    size_t room;
    uint8_t* run = image.ReserveRest(room);
    const size_t want = size_t(std::min<int64_t>(entry.imageBytes - done, int64_t(room)));
    if (reader.ReadAt(file, entry.imageOffset + done, run, want) != want)
      throw FileError::ReadBeyondEnd(source.path);
    image.Commit(want);
    done += int64_t(want);
    if (done < entry.imageBytes)
      progress.Progress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
  }
  // The last sector is filled up with 0xFF after the file's last byte.
  image.Fill(0xFF, size_t(SectorsForBytes(entry.imageBytes) * kSectorBytes - entry.imageBytes));
  progress.Progress(ProgressPhase::writingImage, image.bytesWritten(), totalBytes);
  file.Close();
}

// The 512 bytes of the volume's FAT32 boot sector.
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

// The image and its report, from the plan; with a spare copy, that copy too, made from the
// image's buffer as each run of the image's bytes is written. Leaves the spare copy to be closed.
// The temporary files' names go to log, when there is one.
void WriteOutputs(const ImageRequest& request, const ImagePlan& plan, const ReportClock& clock,
                  WriteBuffers& buffers, SpareImageCopy* spare, TemporaryFileLog* log = nullptr) {
  const std::string& imagePath = request.imagePath;
  const ImageList& list = request.list;
  ProgressSink& progress = request.progress;
  const ImageTables& tables = *plan.tables;
  const int n = list.count();

  BuildReport report(clock);
  report.LogTemporaryIn(log);
  report.Open(imagePath, request.settings);
  report.WriteLayout(plan);
  for (int k = 0; k < n; ++k) {
    const ImageEntry& e = list.entry(k);
    report.WriteFileLine(plan.files[size_t(k)].shortName,
                         e.inImage() ? std::string_view(kInImageText) : e.path);
  }

  OutputFile image(buffers.imageBuffer.data(), buffers.imageBuffer.size());
  const int64_t imageBytes = int64_t{plan.imageSectors} * kSectorBytes;
  image.LogTemporaryIn(log);
  image.Create(imagePath);
  image.Preallocate(imageBytes);
  if (spare) {
    spare->Create(imagePath);
    spare->Preallocate(imageBytes);
    image.CopyTo(spare);
  }
  WriteBootArea(plan, image);
  uint8_t bootSector[kSectorBytes];
  ComposeBootSector(plan.layout, bootSector);
  image.Write(bootSector, kSectorBytes);
  WriteFat(plan, tables, image);
  WriteRootDirectory(plan.layout, tables, image);

  // Reused for every file, so that the copy allocates nothing per file once they have grown.
  InputFile source;
  SourceImageReader sourceImage(list.sourceImage());
  for (int k = 0; k < n; ++k) {
    StopWhenAsked(progress);
    progress.Step(ProgressPhase::writingImage, k + 1, n);
    if (list.entry(k).inImage()) {
      AppendImageFileData(list.sourceImage(), list.entry(k), source, sourceImage, image, progress,
                          imageBytes);
    } else {
      if (request.copiedBytes) request.copiedBytes->BeginFile(k);
      AppendFileData(list.entry(k).path, plan.files[size_t(k)].bytes, source, image, progress,
                     imageBytes, request.copiedBytes);
      if (request.copiedBytes) request.copiedBytes->EndFile();
    }
  }
  StopWhenAsked(progress);  // the last moment: after it the files take their names
  if (request.copiedBytes) request.copiedBytes->BeforeOutputsAreNamed();
  image.Close();
  report.Finish();
  // The spare copy of an earlier write no longer matches; it goes before the new files take
  // their names, so that an interruption between leaves no mismatched pair.
  RemoveFileIfPresent(SparePath(imagePath));
  report.MoveIntoPlace();
  image.MoveIntoPlace();
}

}  // namespace

ImagePlan WriteImage(const ImageRequest& request, const ReportClock& clock) {
  const ImagePlan plan = PlanImage(request);
  WriteBuffers buffers;
  WriteOutputs(request, plan, clock, buffers, nullptr);
  return plan;
}

const std::string& ImageFilesWrite::WithOutputsRefused(const std::string& imagePath) {
  RefuseOutputPaths(imagePath);
  return imagePath;
}

// The outputs are refused before the lock file is made beside the image: a name the system cannot
// take is then named as the user typed it, not as the lock file the user never asked for. The
// plan checks again for the dry run, which makes no lock.
ImageFilesWrite::ImageFilesWrite(const std::string& imagePath)
    : imagePath_(WithOutputsRefused(imagePath)), lock_(imagePath_) {}

std::optional<WriteNotice> ImageFilesWrite::LeftoversNotice() const {
  if (lock_.removedLeftovers().empty()) return std::nullopt;
  return WriteNotice{WriteNotice::Kind::leftoversRemoved,
                     LeftoversRemovedMessage(imagePath_, lock_.removedLeftovers())};
}

void ImageFilesWrite::Write(const ImageRequest& request, const ImagePlan& plan,
                            const ReportClock& clock) {
  WriteBuffers buffers;
  SpareImageCopy spare(buffers.spareBuffer.data(), buffers.spareBuffer.size());
  spare.LogTemporaryIn(&lock_);
  WriteOutputs(request, plan, clock, buffers, &spare, &lock_);
  // The image is in place; a failure of the spare copy, kept until now, leaves it so, and says
  // so.
  request.progress.Step(ProgressPhase::writingSpareCopy, 1, 0);
  try {
    spare.Close();
    request.progress.Progress(ProgressPhase::writingSpareCopy, spare.bytesWritten(),
                              spare.bytesWritten());
    spare.MoveIntoPlace();
  } catch (const FileError& e) {
    const std::string reason = e.code() ? e.code().message() + "; " : "";
    throw FileError(e.message(), e.path(),
                    reason + "the image " + imagePath_ + " and its report " +
                        ReportPath(imagePath_) + " were written, the spare copy was not",
                    e.code());
  }
}

ImagePlan WriteImageFiles(const ImageRequest& request, const ReportClock& clock) {
  ImageFilesWrite write(request.imagePath);
  ImagePlan plan = PlanImage(request);
  if (std::optional<WriteNotice> leftovers = write.LeftoversNotice())
    plan.notices.insert(plan.notices.begin(), std::move(*leftovers));
  write.Write(request, plan, clock);
  return plan;
}

}  // namespace imagegen
