#include "os/usb_devices.h"

#include <dirent.h>

#include <cstdio>
#include <string>

namespace imagegen::os {

namespace {

// The hexadecimal number in the one-line file at path; -1 when there is none.
long ReadHexFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return -1;
  unsigned value = 0;
  const bool read = std::fscanf(file, "%x", &value) == 1;
  std::fclose(file);
  return read ? long(value) : -1;
}

}  // namespace

// The kernel lists every USB device under /sys/bus/usb/devices with its numbers.
std::optional<bool> UsbDevicePresent(uint16_t vendor, uint16_t product) {
  const std::string root = "/sys/bus/usb/devices/";
  DIR* devices = ::opendir(root.c_str());
  if (!devices) return std::nullopt;
  bool found = false;
  while (dirent* entry = ::readdir(devices)) {
    const std::string device = root + entry->d_name + "/";
    if (ReadHexFile(device + "idVendor") == vendor && ReadHexFile(device + "idProduct") == product)
      found = true;
  }
  ::closedir(devices);
  return found;
}

}  // namespace imagegen::os
