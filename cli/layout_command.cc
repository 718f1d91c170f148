// imagegen-cli layout: the sector map of a device, one field a line.
#include <cstdio>

#include "cli/commands.h"
#include "model/device_layout.h"
#include "model/integer_text.h"

namespace imagegen::cli {

int RunLayout(ArgumentReader& args) {
  DeviceOptions options;
  int files = 0;
  while (!args.done()) {
    if (TakeDeviceOption(args, options)) continue;
    const std::string option = args.Take();
    if (option != "--files") throw UsageError("unknown option '" + option + "' for layout");
    const std::string value = args.TakeValue(option);
    try {
      files = ConvertIntegerText(value);
    } catch (const ConversionError&) {
      files = -1;
    }
    if (files < 0) throw UsageError("--files takes a number of files, not '" + value + "'");
  }
  DeviceLayout layout;
  Hooks noDisplay;
  RecalcLayout(ResolveDeviceOptions(options), files, 0, layout, noDisplay);
  const struct {
    const char* name;
    int64_t value;
  } fields[] = {
      {"nandType", layout.nandType},
      {"sizeIndex", layout.sizeIndex},
      {"blockIndex", layout.blockIndex},
      {"totalSectors", layout.totalSectors},
      {"blockSectors", layout.blockSectors},
      {"blockCount", layout.blockCount},
      {"pageSectors", layout.pageSectors},
      {"pageCount", layout.pageCount},
      {"diskStartSector", layout.diskStartSector},
      {"fatStartSector", layout.fatStartSector},
      {"rootStartSector", layout.rootStartSector},
      {"fatSectors", layout.fatSectors},
      {"rootSectors", layout.rootSectors},
      {"freeSectors", layout.freeSectors},
      {"nextFreeSector", layout.nextFreeSector},
      {"currentFileSize", layout.currentFileSize},
  };
  for (const auto& field : fields) std::printf("%s=%lld\n", field.name, (long long)field.value);
  return 0;
}

}  // namespace imagegen::cli
