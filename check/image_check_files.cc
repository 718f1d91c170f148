/*
 * Compares a parsed image with what lies outside it: the source files, the report and the spare
 * copy. Each comparison takes the ImageCheck whose file list is already filled, reads the image
 * again through fixed buffers, and on a difference records the fault and returns. Directory
 * entries are matched with sources or report lines by position alone, so order counts as much as
 * content. Results such as namesComparedWith are set only once the whole comparison has held,
 * while a missing report or spare copy ends its comparison without a fault.
 */
#include "check/image_check_files.h"

#include <algorithm>
#include <cstring>

#include "check/image_check_parts.h"
#include "check/report_lines.h"
#include "model/errors.h"
#include "model/image_files.h"
#include "model/image_list.h"
#include "model/path_text.h"
#include "model/short_name.h"
#include "os/system_error.h"

namespace imagegen {

using checking::kLongestReportLine;
using checking::ReportLines;

namespace {

using checking::kSector;
// Sector n starts at n * 528 in the spare copy and at n * 512 in the image: sector 3 at byte 1584
// and byte 1536.
constexpr int64_t kSpareSector = kSpareSectorBytes;
// The buffers of this size are local arrays, so raising it costs stack: CompareSpareCopy holds
// 32768 and 33792 bytes at once.
constexpr size_t kChunkSectors = 64;

std::string Dec(int64_t value) { return std::to_string(value); }

// Overwrites whatever fault is there, so a caller must return right after it for the first fault
// to stand. An offset of -1 means that no byte can be named.
void Fail(ImageCheck& result, int64_t offset, const std::string& sentence) {
  result.fault = sentence;
  result.faultOffset = offset;
}

// The 11 bytes of a directory entry's name field as the writer fills it for the ShortName.
std::string NameField(const ShortName& name) {
  // Takes characters 0 to 7 and 9 to 11 and drops the dot at 8: "TRACK001.OGG" becomes
  // "TRACK001OGG".
  std::string field(name.data(), 8);
  field.append(name.data() + 9, 3);
  // In a FAT directory a first byte of 0xE5 marks a deleted entry, so a name that begins with it
  // is stored with 0x05 instead.
  if (uint8_t(field[0]) == 0xE5) field[0] = char(0x05);
  return field;
}

// The name as a fault sentence shows it: NUL bytes of a short extension left out.
std::string ShownName(const std::string& field) {
  return PrintablePath(EntryNameShown(field.data()));
}

// Expects the 11 bytes that NameField makes; a shorter string would be read past its end. The
// fault names the first byte that differs: with the entry at 20000 and a difference at index 7
// that is byte 20007, in sector 39.
bool CompareName(const ImageBytes& image, const CheckedFile& file, const std::string& expected,
                 const std::string& from, ImageCheck& result) {
  char found[11];
  image.ReadAt(file.entryOffset, reinterpret_cast<uint8_t*>(found), sizeof found);
  const auto [mine, theirs] = std::mismatch(found, found + 11, expected.begin());
  if (mine == found + 11) return true;
  const int64_t byte = file.entryOffset + (mine - found);
  Fail(result, byte,
       "Directory entry " + Dec(file.position) + " holds the name " +
           ShownName(std::string(found, 11)) + ", but " + from + " gives " + ShownName(expected) +
           " (first difference at byte " + Dec(byte) + ", sector " + Dec(byte / kSector) + ")");
  return false;
}

// Checks the size before the data, so the loop can run on the directory's size for both sides. It
// reads the image as one run from firstSector and so depends on the file's sectors lying one after
// another. The done count is carried from file to file, which lets progress run once over the
// whole total.
bool CompareFile(const ImageBytes& image, const CheckedFile& file, const std::string& sourcePath,
                 ImageCheck& result, ProgressSink& progress, int64_t& done, int64_t total) {
  const FileBytes source(sourcePath);
  if (source.size() != file.size) {
    // A directory entry keeps the file size in its bytes 28 to 31, so the fault points there.
    Fail(result, file.entryOffset + 28,
         file.shortName + " holds " + Dec(file.size) + " bytes, but its source " + sourcePath +
             " has " + Dec(source.size()));
    return false;
  }
  uint8_t probe;
  // Some special files report a size smaller than what they deliver. Asking for one byte past the
  // end finds them; otherwise only the first part would be compared and the rest would go
  // unnoticed.
  if (source.ReadAt(file.size, &probe, 1) != 0) {
    Fail(result, file.entryOffset + 28,
         "The source " + sourcePath + " holds more than the " + Dec(source.size()) +
             " bytes its size says; copy it to a regular file and compare with the copy");
    return false;
  }
  uint8_t fromImage[kChunkSectors * kSector], fromSource[kChunkSectors * kSector];
  const int64_t base = file.firstSector * kSector;
  // An empty file never enters the loop, so its firstSector of 0 is not used to read anything.
  for (int64_t at = 0; at < file.size;) {
    const size_t count = size_t(std::min<int64_t>(sizeof fromImage, file.size - at));
    const size_t got = image.ReadAt(base + at, fromImage, count);
    if (source.ReadAt(at, fromSource, count) != count) {
      Fail(result, base + at, "The source " + sourcePath + " became shorter while it was compared");
      return false;
    }
    // Only the bytes that were read are compared. If the image ends early and those bytes agree,
    // the mismatch stops at got, and the fault then names the first byte the image lacks.
    const auto [mine, theirs] = std::mismatch(fromImage, fromImage + got, fromSource);
    if (mine != fromImage + got || got != count) {
      const int64_t byte = at + (mine - fromImage);
      Fail(result, base + byte,
           file.shortName + " differs from its source " + sourcePath + " at byte " + Dec(byte) +
               " of the file, byte " + Dec(base + byte) + " (sector " +
               Dec((base + byte) / kSector) + ") of the image");
      return false;
    }
    at += int64_t(count);
    done += int64_t(count);
    progress.Progress(ProgressPhase::verifying, done, total);
  }
  return true;
}

// The sources are all the image may hold: names the first entry beyond them, or the first
// source that no entry holds.
void FailOnCount(ImageCheck& result, const std::vector<std::string>& sourcePaths) {
  // The counts must differ: with equal counts the last line would index past the end of
  // sourcePaths.
  const size_t files = result.files.size(), sources = sourcePaths.size();
  const std::string counts = "The image holds " + Dec(int64_t(files)) + " files, but " +
                             Dec(int64_t(sources)) +
                             " source files were given to compare them with";
  if (files > sources) {
    // Entries and sources pair by position, so the first entry without a source has the index
    // sources. With 5 entries and 3 sources that is the fourth entry, "and the 1 after it".
    const CheckedFile& first = result.files[sources];
    const std::string which =
        "directory entry " + Dec(first.position) + " (" + PrintablePath(first.shortName) + ")";
    Fail(result, first.entryOffset,
         counts + ": " +
             (files - sources > 1
                  ? which + " and the " + Dec(int64_t(files - sources) - 1) + " after it are"
                  : which + " is") +
             " not among them");
    return;
  }
  const std::string others =
      sources - files > 1 ? " nor the " + Dec(int64_t(sources - files) - 1) + " sources after it"
                          : "";
  // An entry that does not exist has no place in the image, hence the offset -1.
  Fail(result, -1, counts + ": no entry holds " + PrintablePath(sourcePaths[files]) + others);
}

// The writer's opening and layout lines come before "Files:", which is line 15, or 16 with the
// boot code file's line.
constexpr int kLinesBeforeFiles = 16;

}  // namespace

// A constructor that returns has its file open. When Open gives false, a directory gets its own
// message, and anything else is reported as a missing file.
FileBytes::FileBytes(const std::string& path) {
  if (file_.Open(path)) return;
  if (IsDirectory(path)) throw UserError("Not a regular file: " + path);
  throw FileError(os::SystemErrorFor(std::errc::no_such_file_or_directory), path);
}

size_t FileBytes::ReadAt(int64_t offset, uint8_t* buffer, size_t count) const {
  return file_.ReadAt(offset, buffer, count);
}

// The count comes first because the loop indexes files and sources together. Each file's name is
// checked before its data, so sources given in another order usually show as a wrong name rather
// than as differing data.
void CompareSources(const ImageBytes& image, ImageCheck& result,
                    const std::vector<std::string>& sourcePaths, ProgressSink& progress) {
  if (sourcePaths.size() != result.files.size()) {
    FailOnCount(result, sourcePaths);
    return;
  }
  progress.Step(ProgressPhase::verifying, 1, 0);
  int64_t total = 0, done = 0;
  for (const CheckedFile& file : result.files) total += file.size;
  // The names the writer gives these files in this order, made as the image list makes them.
  ImageList names;
  for (size_t i = 0; i < sourcePaths.size(); ++i) {
    // The name is asked for before its source is appended, so it is made from a list of just the
    // sources ahead of it. Changing that order would change what the name is derived from.
    const std::string expected = NameField(names.NextShortName(sourcePaths[i]));
    names.Append(sourcePaths[i], 0);
    if (!CompareName(image, result.files[i], expected,
                     "the writer, for " + PrintablePath(sourcePaths[i]) + " at that position,",
                     result))
      return;
    if (!CompareFile(image, result.files[i], sourcePaths[i], result, progress, done, total)) return;
  }
  result.namesComparedWith = "the given files";
}

// Reads the report in two passes over one stream: first up to the "Files:" line, then one file
// line for each entry until the closing line. Only names, order and count are compared; the path
// on a file line is not opened.
void CompareNamesWithReport(const std::string& imagePath, const ImageBytes& image,
                            ImageCheck& result) {
  const std::string reportPath = ReportPath(imagePath);
  os::PathFacts facts;
  // Only a report that is known to be missing is passed over. When Inspect fails for another
  // reason, the code goes on to open it, so the trouble is not mistaken for there being no report.
  if (!os::Inspect(reportPath.c_str(), facts) && facts.kind == os::PathKind::missing) return;
  ReportLines lines(reportPath);
  std::string line;
  const auto tooLong = [&] {
    Fail(result, -1,
         "Line " + Dec(lines.number()) + " of the report " + reportPath + " is longer than the " +
             Dec(int64_t(kLongestReportLine)) +
             " bytes of any line the writer makes; it is not this image's report");
  };
  for (;;) {
    const ReportLines::Outcome got = lines.Next(line);
    if (got == ReportLines::tooLong) return tooLong();
    if (got == ReportLines::end || lines.number() > kLinesBeforeFiles) {
      Fail(result, -1,
           "The report " + reportPath + " has no line \"Files:\" among its first " +
               Dec(kLinesBeforeFiles) +
               " lines; it is not this image's report, or its write did not finish");
      return;
    }
    if (line == "Files:") break;
  }
  const std::string closing = "Creation finished at ";
  size_t index = 0;  // of the file line in the report, and of the entry it names
  for (;; ++index) {
    const ReportLines::Outcome got = lines.Next(line);
    if (got == ReportLines::tooLong) return tooLong();
    // The closing line is looked for before the file line's shape is tested, since it is what
    // proves the list complete. Without it, a report cut off after some file lines could pass for
    // a shorter list.
    if (got == ReportLines::line && line.starts_with(closing)) break;
    // A file line is the 12 characters of the ShortName, " : " and the path.
    if (got == ReportLines::end || line.size() < 15 || line.compare(12, 3, " : ") != 0) {
      Fail(result, -1,
           "The report " + reportPath + " ends without its closing line after " +
               Dec(int64_t(index)) + " file lines; the write that made it did not finish");
      return;
    }
    // Must stand before the entry is used, as files[index] does not exist once the report lists
    // more than the image holds.
    if (index == result.files.size()) {
      Fail(result, -1,
           "The image holds " + Dec(int64_t(index)) + " files, but the report " + reportPath +
               " lists more");
      return;
    }
    ShortName name;
    std::copy_n(line.begin(), 12, name.begin());
    if (!CompareName(image, result.files[index], NameField(name),
                     "line " + Dec(int64_t(index) + 1) + " of the files in " + reportPath, result))
      return;
  }
  // More lines than entries were caught in the loop, so a difference here means that the report
  // lists fewer. With 5 entries and 3 file lines, index is 3.
  if (index != result.files.size()) {
    Fail(result, -1,
         "The image holds " + Dec(int64_t(result.files.size())) + " files, but the report " +
             reportPath + " lists " + Dec(int64_t(index)));
    return;
  }
  result.namesComparedWith = reportPath;
}

// Each sector of the spare copy must be the image's sector followed by spare bytes of 0xFF. The
// length is settled first, so the loop can work out both positions from the sector number alone.
void CompareSpareCopy(const std::string& imagePath, const ImageBytes& image, ImageCheck& result,
                      ProgressSink& progress) {
  const std::string sparePath = SparePath(imagePath);
  os::PathFacts facts;
  if (!os::Inspect(sparePath.c_str(), facts) && facts.kind == os::PathKind::missing) return;
  const FileBytes spare(sparePath);
  // Set before anything is compared, so it stays true when the copy turns out to differ; the fault
  // tells the outcome.
  result.spareCopyChecked = true;
  progress.Step(ProgressPhase::verifyingSpareCopy, 1, 0);
  const int64_t sectors = image.size() / kSector;
  if (spare.size() != sectors * kSpareSector) {
    // Names the byte where the shorter of the two lengths ends. An image of 2000 sectors calls for
    // 1056000 bytes, so a copy of 1000000 is faulted at byte 1000000.
    Fail(result, std::min(spare.size(), sectors * kSpareSector),
         "The spare copy " + sparePath + " is " + Dec(spare.size()) + " bytes, but an image of " +
             Dec(sectors) + " sectors gives " + Dec(sectors * kSpareSector));
    return;
  }
  uint8_t fromImage[kChunkSectors * kSector], fromSpare[kChunkSectors * kSpareSector];
  for (int64_t first = 0; first < sectors; first += int64_t(kChunkSectors)) {
    // The last round takes what is left: 100 sectors are compared as 64 and then 36.
    const int64_t count = std::min<int64_t>(int64_t(kChunkSectors), sectors - first);
    image.ReadAt(first * kSector, fromImage, size_t(count * kSector));
    spare.ReadAt(first * kSpareSector, fromSpare, size_t(count * kSpareSector));
    for (int64_t s = 0; s < count; ++s) {
      const uint8_t* sector = fromSpare + s * kSpareSector;
      const uint8_t* original = fromImage + s * kSector;
      // Counted from the start of the spare copy, not of the buffer, so the faults below name
      // bytes of that file.
      const int64_t sectorStart = (first + s) * kSpareSector;
      const auto [mine, theirs] = std::mismatch(sector, sector + kSector, original);
      if (mine != sector + kSector) {
        Fail(result, sectorStart + (mine - sector),
             "The spare copy " + sparePath + " differs from the image at its byte " +
                 Dec(sectorStart + (mine - sector)) + ", in sector " + Dec(first + s));
        return;
      }
      const uint8_t* spareBytes = sector + kSector;
      const uint8_t* notErased =
          std::find_if(spareBytes, spareBytes + kSpareBytes, [](uint8_t b) { return b != 0xFF; });
      if (notErased != spareBytes + kSpareBytes) {
        // The spare bytes follow the sector's data: those of sector 2 begin at 2 * 528 + 512 =
        // 1568, so a wrong third one is reported at byte 1570.
        const int64_t byte = sectorStart + kSector + (notErased - spareBytes);
        Fail(result, byte,
             "The spare copy " + sparePath + " has a byte other than 0xFF at its byte " +
                 Dec(byte) + ", in the spare bytes after sector " + Dec(first + s));
        return;
      }
    }
    // Progress is counted in bytes of the spare copy, spare bytes included, so that the last round
    // reaches spare.size() exactly.
    progress.Progress(ProgressPhase::verifyingSpareCopy, (first + count) * kSpareSector,
                      spare.size());
  }
}

}  // namespace imagegen
