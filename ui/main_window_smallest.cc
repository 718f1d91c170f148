// The status line's note of the smallest device that holds the image list: the nominal size the
// user can choose down to, at the memory kind, block and page size chosen now.
#include "model/device_room.h"
#include "model/image_list.h"
#include "ui/main_window.h"

namespace imagegen::ui {

std::string MainWindow::SmallestDeviceText() const {
  std::vector<int64_t> sizes;
  sizes.reserve(size_t(imageList_.count()));
  // Each entry's sectors as measured when it was added: a cluster is one sector.
  for (int i = 0; i < imageList_.count(); ++i)
    sizes.push_back(int64_t(imageList_.entry(i).sectors) * kSectorBytes);
  const int smallest = SmallestSizeHolding(CurrentSettings(), sizes);
  return smallest < 0 ? "; no nominal size holds these files"
                      : std::string("; smallest device: ") + SizeText(smallest);
}

}  // namespace imagegen::ui
