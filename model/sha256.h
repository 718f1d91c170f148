// SHA-256 (FIPS 180-4), enough to name a firmware file by its content.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace imagegen {

std::array<uint8_t, 32> Sha256(const uint8_t* data, size_t size);
// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(const uint8_t* data, size_t size);

}  // namespace imagegen
