// Whether a USB device is plugged in, so that a programmer that cannot be opened can be told
// apart: not there at all, or there but closed to this user (or without its driver).
#pragma once

#include <cstdint>
#include <optional>

namespace imagegen::os {

// True when a USB device with this vendor and product number is plugged in; nothing when the
// system cannot say.
std::optional<bool> UsbDevicePresent(uint16_t vendor, uint16_t product);

}  // namespace imagegen::os
