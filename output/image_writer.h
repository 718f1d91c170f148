// The device image: boot area, then a FAT32 volume with one sector per cluster, one FAT and
// the listed files stored back to back in list order. Written from the plan (image_plan.h): the
// writer composes and copies what the plan holds.
#pragma once

#include <stdexcept>

#include "output/build_report.h"
#include "output/image_plan.h"

namespace imagegen {

// A write ended because its hooks asked it to stop: its temporary files are gone and no file
// took a final name, so the earlier files of these names are as they were.
class WriteStopped : public std::runtime_error {
 public:
  WriteStopped() : std::runtime_error("The write was cancelled; no file was written") {}
};

// Plans the image, then writes the build report beside it and the image itself, front to back,
// under temporary names; moves both into place when they are complete and removes the spare
// copy of an earlier write. Throws what PlanImage throws before any file is made; then
// FileError on the first file failure, UserError when a source file changed since it was
// planned; WriteStopped when the hooks ask it to stop; each leaves the earlier files of these
// names as they were. Returns the plan it wrote.
ImagePlan WriteImage(const ImageRequest& request, const ReportClock& clock);

// "Write Image File": the image, its report and the spare copy in one pass, the spare copy made
// from the image's bytes as they are written, while a lock keeps a second write of the same
// image out (UserError naming the image). The application title and the progress text then
// say that the spare copy is finished. A failure of the spare copy alone leaves the image and
// its report in place, and no spare copy. Returns the plan the files were written from.
ImagePlan WriteImageFiles(const ImageRequest& request, const ReportClock& clock);

}  // namespace imagegen
