#include "os/usb_devices.h"

namespace imagegen::os {

// Windows lists its USB devices only through the setup API, for a message's sake not worth it:
// the message names both causes there.
std::optional<bool> UsbDevicePresent(uint16_t, uint16_t) { return std::nullopt; }

}  // namespace imagegen::os
