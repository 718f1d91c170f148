// Writes sound images of the fuzz devices into a folder, each followed by its device's byte,
// for the image reader's fuzz target to start from; with --forms, each also as a dump and with
// --force, for extract's.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_settings.h"
#include "model/image_list.h"
#include "output/image_writer.h"

namespace {

struct EpochClock : imagegen::ReportClock {
  std::tm Now() const override { return std::tm{}; }
};

}  // namespace

int main(int argc, char** argv) {
  const bool withForms = argc == 3 && std::string(argv[2]) == "--forms";
  if (argc != 2 && !withForms) {
    std::fprintf(stderr, "usage: make_image_seeds FOLDER [--forms]\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path folder = argv[1];
  const fs::path work = fs::temp_directory_path() / ("image-seeds-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  fs::create_directories(work);
  const std::vector<std::vector<size_t>> fileSets = {
      {},
      {0},
      {700, 512, 3},
      {1, 0, 1025, 20, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1, 1, 1, 1},
      {9, 8, 7, 6}};
  // The last set's names: 8.3 names cut inside a UTF-8 character, and an extension that ends in
  // a blank, which extract cannot take out under the 8.3 name itself.
  const std::vector<std::string> names = {"abcd\xC3\xA9.ogg", "\xC3\xA9\xC3\xA9\xC3\xA9.ogg",
                                          "song.og\xC3\xA9", "x.ab "};
  for (int device = 0; device < imagegen::fuzz::kDeviceCount; ++device) {
    const imagegen::DeviceSettings settings = imagegen::fuzz::FuzzDevice(device);
    for (size_t set = 0; set < fileSets.size(); ++set) {
      imagegen::DeviceLayout layout;
      imagegen::ImageList list;
      imagegen::RecalcLayout(settings, list, layout);
      for (size_t i = 0; i < fileSets[set].size(); ++i) {
        const std::string name =
            set + 1 == fileSets.size() ? names[i] : "file" + std::to_string(i) + ".ogg";
        const std::string path = (work / name).string();
        std::ofstream(path, std::ios::binary) << std::string(fileSets[set][i], char('a' + i));
        imagegen::AddOneFile(path, list, layout);
      }
      const std::string image = (work / "seed.img").string();
      imagegen::WriteImage({image, settings, list}, EpochClock());
      std::ifstream in(image, std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
      bytes.push_back(char(device));
      // The bits above the device's choose, for extract's target, a dump (4) with erased
      // sectors after it (8), and --force (16); the image reader's target reads the device alone.
      for (const int form : {0, 4, 12, 16}) {
        if (form != 0 && !withForms) continue;
        bytes.back() = char(device | form);
        const fs::path seed = folder / ("device" + std::to_string(device) + "-set" +
                                        std::to_string(set) + "-form" + std::to_string(form));
        std::ofstream(seed, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
      }
    }
  }
  fs::remove_all(work);
  return 0;
}
