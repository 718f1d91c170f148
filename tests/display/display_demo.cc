// Shows the layout display for a look by eye, without a window: the texts on standard output
// and the usage bar as PPM pictures, six times taller and three times wider, so that single
// columns can be seen. The default device at start, then with files added, then the SPI
// player preset.
// Usage: display_demo OUTPUT_DIRECTORY
#include <cstdio>
#include <fstream>
#include <string>

#include "model/image_list.h"
#include "tests/display/bar_runs.h"
#include "tests/display/fake_controls.h"
#include "ui/display/layout_display.h"

namespace imagegen {
namespace {

void SaveBar(const ui::RgbBitmap& bar, const std::string& path) {
  constexpr int kWider = 3, kTaller = 6;
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << bar.Width() * kWider << " " << bar.Height() * kTaller << "\n255\n";
  for (int y = 0; y < bar.Height() * kTaller; ++y)
    for (int x = 0; x < bar.Width() * kWider; ++x) {
      const ui::Rgb pixel = bar.At(x / kWider, y / kTaller);
      out.put(char(pixel.red)).put(char(pixel.green)).put(char(pixel.blue));
    }
}

int Run(const std::string& directory) {
  FakeLabel sectors, pages, blocks, reserved, freeSpace, fatRange;
  FakePicture bar;
  LayoutDisplay display({sectors, pages, blocks, reserved, freeSpace, fatRange, bar});
  LayoutShowing showing(display);
  auto show = [&](const std::string& stage) {
    std::printf("%s:\n  %s sectors, %s pages, %s blocks, %s\n  %s\n  %s\n  bar: %s\n",
                stage.c_str(), sectors.Text().c_str(), pages.Text().c_str(), blocks.Text().c_str(),
                reserved.Text().c_str(), freeSpace.Text().c_str(), fatRange.Text().c_str(),
                BarRuns(bar.Shown()).c_str());
    SaveBar(bar.Shown(), directory + "/" + stage + "_bar.ppm");
  };

  DeviceSettings settings;
  settings.sizeIndex = 14;  // 8 MBytes, so that a few files show clearly
  settings.blockIndex = 4;
  DeviceLayout layout;
  ImageList images;
  showing.Recalc(settings, images, layout);
  show("start");

  const int sizes[] = {1200, 2600, 900};  // in sectors
  for (int i = 0; i < 3; ++i) {
    const std::string path = directory + "/track" + std::to_string(i + 1) + ".ogg";
    std::ofstream(path, std::ios::binary) << std::string(sizes[i] * 512, 'x');
    showing.Add(path, images, layout);
    std::remove(path.c_str());
  }
  show("files");

  ApplySpiPlayerPreset(settings);
  images.Clear();
  showing.Recalc(settings, images, layout);
  show("spi");
  return 0;
}

}  // namespace
}  // namespace imagegen

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: display_demo OUTPUT_DIRECTORY\n");
    return 2;
  }
  return imagegen::Run(argv[1]);
}
