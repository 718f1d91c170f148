// The device image: boot area, then a FAT32 volume with one sector per cluster, one FAT and
// the listed files stored back to back in list order. Written from the plan (image_plan.h): the
// writer composes and copies what the plan holds.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "model/image_write_lock.h"
#include "output/build_report.h"
#include "output/image_plan.h"

namespace imagegen {

// A write ended because the one watching its progress asked it to stop: its temporary files are
// gone and no file took a final name, so the earlier files of these names are as they were.
class WriteStopped : public std::runtime_error {
 public:
  WriteStopped() : std::runtime_error("The write was cancelled; no file was written") {}
};

// Plans the image, then writes the build report beside it and the image itself, front to back,
// under temporary names; moves both into place when they are complete and removes the spare
// copy of an earlier write. Throws what PlanImage throws before any file is made; then
// FileError on the first file failure, UserError when a source file changed since it was
// planned; WriteStopped when its progress sink asks it to stop; each leaves the earlier files of
// these names as they were. Returns the plan it wrote.
ImagePlan WriteImage(const ImageRequest& request, const ReportClock& clock);

// "Write Image File" in steps, so that the one who runs it can tell the user what a step found
// before the next begins: the image, its report and the spare copy in one pass, the spare copy
// made from the image's bytes as they are written, while a lock keeps a second write of the same
// image out. A failure of the spare copy alone leaves the image and its report in place, and no
// spare copy.
class ImageFilesWrite {
 public:
  // Refuses (UserError, FileError) an image name whose outputs could not be written, then takes
  // the image's lock (UserError naming the image when another write holds it), removing what an
  // interrupted write of the image left behind.
  explicit ImageFilesWrite(const std::string& imagePath);
  // Which files the lock removed, when it removed any.
  std::optional<WriteNotice> LeftoversNotice() const;
  // Writes the outputs as planned (PlanImage for the same request), as WriteImage does, then
  // the spare copy's step.
  void Write(const ImageRequest& request, const ImagePlan& plan, const ReportClock& clock);

 private:
  static const std::string& WithOutputsRefused(const std::string& imagePath);

  std::string imagePath_;
  ImageWriteLock lock_;
};

// All of ImageFilesWrite at once; the plan's notices begin with the leftovers' notice, if any.
// Returns the plan the files were written from.
ImagePlan WriteImageFiles(const ImageRequest& request, const ReportClock& clock);

}  // namespace imagegen
