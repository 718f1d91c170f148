// Writes the image and its report from the files of one directory, without the spare copy, on
// the default device with no boot code: the work of adding the files and "Write Image File" up
// to the spare copy, so that it can be timed against reading the files once.
//
//   image_only DIRECTORY IMAGE
#include <cstdio>
#include <memory>

#include "model/directory_listing.h"
#include "model/file_error.h"
#include "model/image_list.h"
#include "output/build_report.h"
#include "output/image_writer.h"

int main(int argc, char** argv) {
  using namespace imagegen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: image_only DIRECTORY IMAGE\n");
    return 2;
  }
  DeviceSettings settings;
  settings.bootChoice = BootChoice::emptyBoot;
  DeviceLayout layout;
  ImageList list;
  const auto tables = std::make_unique<ImageTables>();
  Hooks hooks;  // no display
  const SystemClock clock;
  try {
    RecalcLayout(settings, list, layout, hooks);
    if (!AddAllFiles(argv[1], ListImageFiles(argv[1]), list, layout, hooks)) {
      std::fprintf(stderr, "error: the files of %s do not fit the device\n", argv[1]);
      return 1;
    }
    WriteImage(argv[2], settings, list, layout, *tables, hooks, clock);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
