/*
 * Writes the text report through an OutputFile, in the order the calls come. Open comes first,
 * then WriteLayout, whose last line heads the file list, then WriteFileLine for each file, and
 * Finish. MoveIntoPlace belongs after Finish, which closes the file. Times come from the
 * ReportClock given to the constructor, which is held by reference and must outlive the report.
 */
#include "output/build_report.h"

#include <cerrno>
#include <cstdlib>

#include "model/path_text.h"
#include "model/report_labels.h"
#include "os/clock.h"

namespace imagegen {

std::tm SystemClock::Now() const {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (epoch && *epoch) {
    char* end = nullptr;
    // strtoll reports overflow through errno and does not clear it on success, so an older error
    // would otherwise reject a good value.
    errno = 0;
    const long long seconds = std::strtoll(epoch, &end, 10);
    // The whole text must be a number from 0 up: "12x", "-5" or an overflowing value falls through
    // to the local time.
    if (errno == 0 && *end == '\0' && seconds >= 0) return os::UtcTime(seconds);
  }
  return os::LocalTimeNow();
}

std::string FormatTimestamp(const std::tm& time) {
  std::string stamp = os::ShortDateText(time);
  // SOURCE_DATE_EPOCH=86400 is midnight UTC on 2 January 1970, so the stamp is the date alone;
  // 86401 adds the time.
  if (time.tm_hour != 0 || time.tm_min != 0 || time.tm_sec != 0)
    stamp.append(" ").append(os::LongTimeText(time));
  return stamp;
}

// Ends each line with CR LF, whatever the platform.
void BuildReport::WriteLine(const std::string& text) {
  file_.Write(text.data(), text.size());
  file_.Write("\r\n", 2);
}

void BuildReport::Open(const std::string& imagePath, const DeviceSettings& settings) {
  file_.Create(ReportPath(imagePath));
  WriteLine(report::kStarting + FormatTimestamp(clock_.Now()));
  WriteLine(report::kCreating + PrintablePath(imagePath));
  WriteLine(std::string(report::kNominalSize) + SizeText(settings.sizeIndex));
  WriteLine(std::string(report::kErasableBlockSize) + BlockText(settings.blockIndex));
  WriteLine(std::string(report::kPageSize) + PageText(settings.pageKind));
  WriteLine(report::kAccessTime + settings.accessTimeText);
  // The firmware line appears only for a custom boot file; a built-in player leaves no such line
  // here.
  if (settings.bootChoice == BootChoice::bootFile)
    WriteLine(report::kFirmware + PrintablePath(settings.bootFileName));
}

void BuildReport::WriteLayout(const ImagePlan& plan) {
  const DeviceLayout& layout = plan.layout;
  WriteLine(report::kNandType + std::to_string(layout.nandType));
  WriteLine(report::kDiskStartSector + std::to_string(layout.diskStartSector));
  WriteLine(report::kFatStartSector + std::to_string(layout.fatStartSector));
  WriteLine(report::kFatSectors + std::to_string(layout.fatSectors));
  WriteLine(report::kRootStartSector + std::to_string(layout.rootStartSector));
  WriteLine(report::kRootSectors + std::to_string(layout.rootSectors));
  // This number comes from the plan itself, which records where the root directory's chain ended.
  WriteLine(report::kDataStartSector + std::to_string(plan.dataStartSector));
  WriteLine("");
  WriteLine(report::kFiles);
}

void BuildReport::WriteFileLine(const ShortName& shortName, std::string_view path) {
  // Piece by piece, so that a list of many files allocates nothing per line.
  file_.Write(shortName.data(), shortName.size());
  file_.Write(" : ", 3);
  WritePath(path);
  file_.Write("\r\n", 2);
}

void BuildReport::WritePath(std::string_view path) {
  // A path without control bytes, the rule, is written as it is without a copy.
  if (!HasControlBytes(path)) {
    file_.Write(path.data(), path.size());
    return;
  }
  const std::string shown = PrintablePath(path);
  file_.Write(shown.data(), shown.size());
}

// Reads the clock a second time, so the closing time shows when the write ended; with
// SOURCE_DATE_EPOCH in use it equals the opening one.
void BuildReport::Finish() {
  WriteLine(report::kFinished + FormatTimestamp(clock_.Now()));
  file_.Close();
}

}  // namespace imagegen
