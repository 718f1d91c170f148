// What a write puts where, worked out once before any file is made: the sector map and, for
// every listed file, its ShortName, clusters, sectors and size, the boot content and the
// firmware. The writer, the build report, the dry run and the check after a write all read this
// record; none works a number out again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/image_list.h"
#include "model/player_firmware.h"
#include "model/progress_sink.h"
#include "model/short_name.h"
#include "output/copied_bytes.h"
#include "output/image_tables.h"

namespace imagegen {

// What the user asked to be written: the image's name (empty for a dry run that names no
// image), the device, the list, and who hears how far the write has come; and who, if anyone,
// is handed the bytes of the files on disk as they are copied.
struct ImageRequest {
  std::string imagePath;
  const DeviceSettings& settings;
  const ImageList& list;
  ProgressSink& progress = NoProgress();
  CopiedBytesObserver* copiedBytes = nullptr;
};

// What a write found that the user should hear of before it goes on; the write goes on.
struct WriteNotice {
  enum class Kind {
    leftoversRemoved,  // files an interrupted earlier write of the image left were removed
    missingBootFile,   // the custom boot code file is not there: the image has no boot code
    spiStartSector,    // the built-in SPI player will not find a volume that starts elsewhere
  };
  Kind kind;
  std::string text;  // the sentence as the user reads it
};

// One listed file as the image stores it. A file of no sectors has no cluster: first cluster
// and first sector are 0.
struct PlannedFile {
  ShortName shortName{};
  int32_t firstCluster = 0;
  int32_t firstSector = 0;
  int32_t sectors = 0;
  int64_t bytes = 0;  // the size measured when the image was planned
};

struct ImagePlan {
  // As RecalcLayout leaves it for the list, but nextFreeSector: the first sector after the last
  // file.
  DeviceLayout layout;
  int32_t dataStartSector = 0;     // the first sector after the root directory
  int32_t imageSectors = 0;        // the image's length
  std::vector<PlannedFile> files;  // in list order; sized for the list when it is planned
  // The built-in player's firmware, when one is chosen.
  std::optional<PlayerFirmware> firmware;
  // The first 16,384 bytes of the boot area: the boot code or firmware, for NAND with the
  // NandBootHeader over its start. The boot area's sectors past them are 0xFF.
  std::vector<uint8_t> bootContent;
  // The FAT and the root directory as the image stores them; shared by the plan's copies, which
  // only read them.
  std::shared_ptr<const ImageTables> tables;
  // What planning found and went on with, in the order it found it.
  std::vector<WriteNotice> notices;
};

// Everything a write needs but the bytes of the listed files: recomputes the layout for the list,
// refuses what cannot be written (UserError: a negative start sector, a volume that does not fit
// the device, too many files, files that no longer fit, a source or boot file that is one of the
// write's own output files, an output name that is a folder or a pipe, a boot code file that is
// a folder or a pipe, a built-in player whose firmware is not found or not right; FileError: a
// listed file that is gone, an output folder that is missing or not writable, an output name too
// long, a boot code file that cannot be read), builds the FAT and the root directory into the
// plan's tables and reads the boot content. A missing boot code file and a volume where the
// built-in SPI player will not look are notices of the plan. Creates and changes no file. Throws
// ConversionError for a setting text that is not a number.
ImagePlan PlanImage(const ImageRequest& request);

// Refuses (UserError, FileError) an image name whose image, report or spare copy could not be
// written, as PlanImage does; a write checks them before it takes the image's lock.
void RefuseOutputPaths(const std::string& imagePath);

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

}  // namespace imagegen
