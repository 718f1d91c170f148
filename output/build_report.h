// The text report written beside every image: when it was made, the settings, the sector map
// and which file went under which ShortName.
#pragma once

#include <ctime>
#include <string>

#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/image_files.h"
#include "model/output_file.h"
#include "model/short_name.h"
#include "output/image_plan.h"

namespace imagegen {

// Where the report's times come from, so that tests and reproducible builds can fix them.
class ReportClock {
 public:
  virtual ~ReportClock() = default;
  virtual std::tm Now() const = 0;
};

// The local time; with SOURCE_DATE_EPOCH set in the environment, that moment in UTC instead,
// so that the same inputs give the same report byte for byte.
class SystemClock : public ReportClock {
 public:
  std::tm Now() const override;
};

// The user's short date, then a space and the long time unless the time is exactly 00:00:00.
std::string FormatTimestamp(const std::tm& time);

class BuildReport {
 public:
  explicit BuildReport(const ReportClock& clock) : clock_(clock), file_(buffer_, sizeof buffer_) {}

  // Creates the report and writes its opening lines: the time, the image and the settings.
  void Open(const std::string& imagePath, const DeviceSettings& settings);
  // The plan's sector map, a blank line and "Files:".
  void WriteLayout(const ImagePlan& plan);
  // All twelve characters of the ShortName, NUL bytes included, " : " and the source path.
  // Control bytes of a path are written as \xHH, so that no path can end a line or forge one.
  void WriteFileLine(const ShortName& shortName, std::string_view path);
  // The closing time; closes the report, still under its temporary name.
  void Finish();
  // The temporary file Open() makes is told to log.
  void LogTemporaryIn(TemporaryFileLog* log) { file_.LogTemporaryIn(log); }
  // Gives the finished report its own name beside the image.
  void MoveIntoPlace() { file_.MoveIntoPlace(); }

 private:
  void WriteLine(const std::string& text);
  void WritePath(std::string_view path);

  const ReportClock& clock_;
  uint8_t buffer_[16384];
  OutputFile file_;
};

}  // namespace imagegen
