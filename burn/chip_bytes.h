// The bytes meant for a chip and the bytes read from one: an image padded with erased bytes to
// the chip's size, files read whole, and where two contents first differ.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace imagegen::burn {

constexpr uint8_t kErasedByte = 0xFF;

// Reads the whole file at path into bytes, refusing one longer than most (the chip's size):
// tooLong is then set and bytes left empty.
std::error_code ReadWholeFile(const std::string& path, int64_t most, std::vector<uint8_t>& bytes,
                              bool& tooLong);
// Writes bytes as a new file at path; anything already there is left as it is and is an error.
std::error_code WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Gives the file at from the name to, never replacing anything at to.
std::error_code RenameNew(const std::string& from, const std::string& to);

// The first offset at which read differs from expected, either being shorter counting as a
// difference at its end; -1 when they are equal.
int64_t FirstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& read);
// The same, with expected an image followed by erased bytes up to read's length (a chip read
// back whole): a read shorter than the image differs at its end.
int64_t FirstDifferenceFromPadded(const std::vector<uint8_t>& image,
                                  const std::vector<uint8_t>& read);

// A path for a temporary file of this program, in the system's folder for them; name tells
// what it holds. Unique for this process and call.
std::string TemporaryPath(const std::string& name);

}  // namespace imagegen::burn
