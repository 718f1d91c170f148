// "Write Image File" as the window runs it on the files of one directory, on the default device
// with no boot code, so that it can be timed against reading the files once. The list is made
// from the files' sizes, as the window holds it when the button is clicked; the files were read
// through when they were added, which is not part of the write.
//
//   write_list image DIRECTORY IMAGE   the image and its report
//   write_list files DIRECTORY IMAGE   the image, its report and the spare copy, in one pass
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>

#include "model/directory_listing.h"
#include "model/image_list.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "output/build_report.h"
#include "output/image_writer.h"

int main(int argc, char** argv) {
  using namespace imagegen;
  const std::string what = argc == 4 ? argv[1] : "";
  if (what != "image" && what != "files") {
    std::fprintf(stderr, "usage: write_list image|files DIRECTORY IMAGE\n");
    return 2;
  }
  DeviceSettings settings;
  settings.bootChoice = BootChoice::emptyBoot;
  DeviceLayout layout;
  ImageList list;
  const SystemClock clock;
  try {
    for (const std::string& name : ListImageFiles(argv[2])) {
      const std::string path = os::JoinPath(argv[2], name);
      struct stat info;
      if (::stat(path.c_str(), &info) != 0) throw std::runtime_error("cannot measure " + path);
      list.Append(path, int32_t(SectorsForBytes(info.st_size)));
    }
    if (what == "image") {
      WriteImage({argv[3], settings, list}, clock);
    } else {
      WriteImageFiles({argv[3], settings, list}, clock);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
