// Writes the image and its report from the files of one directory, without the spare copy, on
// the default device with no boot code: "Write Image File" up to the spare copy, so that it can
// be timed against reading the files once. The list is made from the files' sizes, as the
// window holds it when the button is clicked; the files were read through when they were added,
// which is not part of the write.
//
//   image_only DIRECTORY IMAGE
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "model/directory_listing.h"
#include "model/image_list.h"
#include "model/source_file.h"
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
    for (const std::string& name : ListImageFiles(argv[1])) {
      const std::string path = JoinPath(argv[1], name);
      struct stat info;
      if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot measure " + path);
      list.Append(path, int32_t(SectorsForBytes(info.st_size)));
    }
    WriteImage(argv[2], settings, list, layout, *tables, hooks, clock);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
