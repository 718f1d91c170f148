// Whether a file plays to its end: every packet decoded with Tremor, the integer-only decoder
// of the kind small players run, whose output is the same on every system.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/byte_source.h"

namespace imagegen::audio {

struct DecodeCheck {
  bool plays = false;
  int64_t decodedMs = 0;  // how far it decoded: where it breaks, when it does
  std::string problem;    // why it does not play to its end, as a clause
};

// Decodes the stream to its end. progress, when given, is told the bytes read so far and the
// file's size now and then. Throws FileError when the file cannot be read.
DecodeCheck DecodeToEnd(const std::string& path,
                        const std::function<void(int64_t, int64_t)>& progress = {});
using ByteSource = imagegen::ByteSource;
// The same for the bytes of source; name names it in a FileError.
DecodeCheck DecodeToEnd(ByteSource& source, const std::string& name,
                        const std::function<void(int64_t, int64_t)>& progress = {});

}  // namespace imagegen::audio
