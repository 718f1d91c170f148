// What a write puts where, worked out once before any file is made: the sector map and, for
// every listed file, its ShortName, clusters, sectors and size. The writer, the build report,
// the dry run and the check after a write all read this record; none works a number out again.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/device_layout.h"
#include "model/player_firmware.h"
#include "model/short_name.h"

namespace imagegen {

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
  // As RecalcLayout left it for the list, but nextFreeSector: the first sector after the last
  // file.
  DeviceLayout layout;
  int32_t dataStartSector = 0;     // the first sector after the root directory
  int32_t imageSectors = 0;        // the image's length
  std::vector<PlannedFile> files;  // in list order; sized for the list when it is planned
  // The built-in player's firmware, when one is chosen.
  std::optional<PlayerFirmware> firmware;
};

}  // namespace imagegen
