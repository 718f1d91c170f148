// The device image: boot area, then a FAT32 volume with one sector per cluster, one FAT and
// the listed files stored back to back in list order.
#pragma once

#include <string>
#include <vector>

#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/hooks.h"
#include "model/image_list.h"
#include "model/output_file.h"
#include "model/source_file.h"
#include "output/build_report.h"
#include "output/image_plan.h"
#include "output/image_tables.h"

namespace imagegen {

// Everything a write needs but the bytes: recomputes the layout for the list, refuses what
// cannot be written (UserError: a negative start sector, a volume that does not fit the
// device, too many files, files that no longer fit, a source or boot file that is one of the
// write's own output files, an output name that is a folder or a pipe, a boot code file that
// is a folder or a pipe, a built-in player whose firmware is not found or not right; FileError:
// a listed file that is gone, an output folder that is missing or not writable, an output name
// too long) and builds the FAT and the root directory in the tables. Creates and changes no file.
// Throws ConversionError for a setting text that is not a number. Returns the plan; layout ends as
// the plan's layout.
ImagePlan PlanImage(const std::string& imagePath, const DeviceSettings& settings,
                    const ImageList& list, DeviceLayout& layout, ImageTables& tables, Hooks& hooks);

// An input of a write, a file that must not be one of its outputs, as a message names it at
// the start of a sentence ("The list file player.list", "player.list:12: the listed file
// song.ogg").
struct WriteInput {
  std::string path;
  std::string shownAs;
};

// Throws UserError when one of inputs is a file that a write of imagePath would replace: the
// image, its report, its spare copy or its lock file. PlanImage checks the listed files and
// the boot code file by their paths; a caller that knows more inputs (a list file), or knows
// them better (its lines), checks them first.
void RefuseInputsAmongOutputs(const std::string& imagePath, const std::vector<WriteInput>& inputs);

// Plans the image, then writes the build report beside it and the image itself, front to back,
// under temporary names; moves both into place when they are complete and removes the spare
// copy of an earlier write. Throws FileError on the first file failure, UserError when a source
// file changed since it was planned; either leaves the earlier files of these names as they
// were. Returns the plan it wrote.
ImagePlan WriteImage(const std::string& imagePath, const DeviceSettings& settings,
                     const ImageList& list, DeviceLayout& layout, ImageTables& tables, Hooks& hooks,
                     const ReportClock& clock);

// "Write Image File": the image, its report and the spare copy in one pass, the spare copy made
// from the image's bytes as they are written, while a lock keeps a second write of the same
// image out (UserError naming the image). The application title and the progress text then
// say that the spare copy is finished. A failure of the spare copy alone leaves the image and
// its report in place, and no spare copy. Returns the plan the files were written from.
ImagePlan WriteImageFiles(const std::string& imagePath, const DeviceSettings& settings,
                          const ImageList& list, DeviceLayout& layout, ImageTables& tables,
                          Hooks& hooks, const ReportClock& clock);

// Appends the source file's data as whole sectors, the last one filled up with 0xFF. The file
// must still have the size it had when the image was planned (UserError otherwise). Reports the
// image's progress towards totalBytes through the hooks. The file object is the caller's, kept for
// many files, so that nothing is allocated per file.
void AppendFileData(std::string_view sourcePath, int64_t plannedBytes, InputFile& file,
                    OutputFile& image, Hooks& hooks, int64_t totalBytes);

// Appends the bytes of a file of the list's source image, read from it, as AppendFileData
// appends a file on disk.
void AppendImageFileData(const SourceImage& source, const ImageEntry& entry, InputFile& file,
                         OutputFile& image, Hooks& hooks, int64_t totalBytes);

// The 512 bytes of the volume's FAT32 boot sector.
void ComposeBootSector(const DeviceLayout& layout, uint8_t* sector);

}  // namespace imagegen
