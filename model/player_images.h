// The built-in player firmware, embedded from data/ when the program is built.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imagegen {

constexpr size_t kSpiPlayerImageSize = 812;
constexpr size_t kNandPlayerImageSize = 1410;
extern const uint8_t kSpiPlayerImage[kSpiPlayerImageSize];
extern const uint8_t kNandPlayerImage[kNandPlayerImageSize];

}  // namespace imagegen
