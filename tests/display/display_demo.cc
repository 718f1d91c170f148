// Renders the layout display, placed as the window places it, to PNG files for a look by eye:
// the default device at start, then with files added, and the SPI player preset.
// Usage: display_demo OUTPUT_DIRECTORY (under Xvfb, or with QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QListWidget>
#include <cstdio>
#include <fstream>
#include <string>

#include "model/image_list.h"
#include "ui/display/layout_display.h"
#include "ui/display/layout_display_hooks.h"

namespace imagegen {
namespace {

QLabel* Caption(QWidget* window, const char* text, int x, int y) {
  auto* label = new QLabel(text, window);
  label->move(x, y);
  return label;
}

QLabel* RightAligned(QWidget* window, int rightEdge, int y) {
  auto* label = new QLabel(window);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setGeometry(rightEdge - 10, y, 10, 16);
  return label;
}

void Save(QWidget& window, const std::string& directory, const std::string& name, UsageBar& bar) {
  window.repaint();
  window.grab().save(QString::fromStdString(directory + "/" + name + ".png"));
  // The bar alone, six times larger, so that single columns can be seen.
  bar.grab()
      .scaled(UsageBar::kWidth * 3, UsageBar::kHeight * 6)
      .save(QString::fromStdString(directory + "/" + name + "_bar.png"));
}

int Run(const std::string& directory) {
  QWidget window;
  window.resize(860, 490);
  QFont font = window.font();
  font.setPointSize(8);  // the window's small dialog font, for which the positions are made
  window.setFont(font);
  Caption(&window, "Number of 512-byte Sectors:", 16, 40);
  Caption(&window, "Number of Pages:", 16, 60);
  Caption(&window, "Number of Erasable Blocks:", 16, 80);
  Caption(&window, "Reserved area before FAT image:", 16, 100);
  Caption(&window, "Files on Image:", 335, 262);
  auto* list = new QListWidget(&window);
  list->setGeometry(335, 280, 501, 148);
  auto* bar = new UsageBar(&window);
  bar->move(335, 431);
  auto* freeSpace = new QLabel(&window);
  freeSpace->move(335, 457);
  LayoutDisplay display({RightAligned(&window, 268, 40), RightAligned(&window, 268, 60),
                         RightAligned(&window, 268, 80), RightAligned(&window, 268, 100), freeSpace,
                         RightAligned(&window, 833, 262), bar});
  LayoutDisplayHooks hooks(display);
  window.show();

  DeviceSettings settings;
  settings.sizeIndex = 14;  // 8 MBytes, so that a few files show clearly
  settings.blockIndex = 4;
  DeviceLayout layout;
  ImageList images;
  RecalcLayout(settings, images, layout, hooks);
  Save(window, directory, "start", *bar);

  const int sizes[] = {1200, 2600, 900};  // in sectors
  for (int i = 0; i < 3; ++i) {
    const std::string path = directory + "/track" + std::to_string(i + 1) + ".ogg";
    std::ofstream(path, std::ios::binary) << std::string(sizes[i] * 512, 'x');
    AddFileToImage(path, images, layout, hooks);
    list->addItem(QString::fromStdString(images.Line(images.count() - 1)));
    std::remove(path.c_str());
  }
  Save(window, directory, "files", *bar);

  ApplySpiPlayerPreset(settings);
  images.Clear();
  list->clear();
  RecalcLayout(settings, images, layout, hooks);
  Save(window, directory, "spi", *bar);
  return 0;
}

}  // namespace
}  // namespace imagegen

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: display_demo OUTPUT_DIRECTORY\n");
    return 2;
  }
  return imagegen::Run(argv[1]);
}
