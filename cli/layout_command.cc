// imagegen-cli layout: the sector map of a device, one field a line.
#include <cstdint>
#include <cstdio>

#include "cli/commands.h"
#include "cli/printing.h"
#include "cli/terminal_progress.h"
#include "model/device_layout.h"
#include "model/device_room.h"
#include "model/image_list.h"
#include "model/image_list_file.h"
#include "model/integer_text.h"
#include "model/source_file.h"

namespace imagegen::cli {

namespace {

// The names are what a script reads before the "=", so renaming one here changes the command's
// output even if the DeviceLayout field keeps its name. Each value is widened to int64_t so that
// one loop can print them all.
void PrintFields(const DeviceLayout& layout) {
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
  // The cast makes the argument match %lld, since int64_t is long on some platforms and long long
  // on others.
  for (const auto& field : fields) Print("%s=%lld\n", field.name, (long long)field.value);
}

}  // namespace

int RunLayout(ArgumentReader& args) {
  DeviceOptions options;
  int files = 0;
  std::string listPath;
  while (!args.done()) {
    // Device options are taken first; whatever is neither one of them nor --list nor --files is
    // refused, plain words included.
    if (TakeDeviceOption(args, options)) continue;
    const std::string option = args.Take();
    if (option == "--list") {
      listPath = args.TakeValue(option);
      continue;
    }
    if (option != "--files") throw UsageError("unknown option '" + option + "' for layout");
    // The upper limit is INT32_MAX, so the number fits the int it is stored in.
    files = ReadWholeNumber(option, args.TakeValue(option), 0, INT32_MAX, "a number of files");
  }
  if (!listPath.empty() && files != 0)
    throw UsageError("--files and --list both give the files; leave out --files");
  DeviceLayout layout;
  if (listPath.empty()) {
    RecalcLayout(ResolveDeviceOptions(options), files, 0, layout);
  } else {
    // The device with the list's files on it, and the smallest that would hold them.
    const ImageListFile listFile = ReadImageListFile(listPath, options);
    // The options from the command line are given together with the list's settings, so a list can
    // be tried on another device without editing it.
    const DeviceSettings settings = ResolveDeviceOptions(options, listFile.settings);
    std::vector<int64_t> sizes;
    // sizes gets one entry for each listed file in the same order, and the loop that fills the
    // ImageList relies on that shared index.
    for (const ListedFile& listed : listFile.files)
      sizes.push_back(MeasureFileBySize(listed.path.c_str()));
    // This works from the measured sizes, not from the layout, so it gives an answer even when the
    // files do not fit the device chosen. A negative result means that no size holds them, and is
    // printed as "none".
    const int smallest = SmallestSizeHolding(settings, sizes);
    ImageList list;
    // All the files, even those the device has no room for: free sectors below 0 say how many
    // are missing.
    for (size_t i = 0; i < listFile.files.size(); ++i)
      list.Append(listFile.files[i].path, SectorCountForBytes(sizes[i]));
    RecalcLayout(settings, list, layout);
    // The free sectors are counted from the layout that RecalcLayout has just filled in, so the
    // two calls have to stay in this order, before the fields are printed.
    CountFreeSectors(layout);
    PrintFields(layout);
    Print("smallestSize=%s\n", smallest < 0 ? "none" : SizeText(smallest));
    return 0;
  }
  PrintFields(layout);
  return 0;
}

}  // namespace imagegen::cli
