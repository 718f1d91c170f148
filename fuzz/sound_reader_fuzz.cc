// The reader that the conversion decodes every kind of song through, on any bytes: it opens
// them or refuses them with a message, reads them in blocks whose size the input's first byte
// chooses, and never gives more frames than asked for, nor frames after it said the end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/sound_decoder.h"
#include "model/byte_source.h"
#include "model/errors.h"

namespace {

class BytesInMemory : public imagegen::ByteSource {
 public:
  BytesInMemory(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  int64_t size() const override { return int64_t(size_); }
  size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    if (offset < 0 || uint64_t(offset) >= size_) return 0;
    count = std::min(count, size_ - size_t(offset));
    std::memcpy(buffer, data_ + offset, count);
    return count;
  }

 private:
  const uint8_t* data_;
  size_t size_;
};

// A small file may decode into a long sound (a FLAC of silence): enough of it is read to go
// through every block of the file's own, and no more, so that one input stays quick.
constexpr int64_t kMostSamples = int64_t(1) << 22;

void ReadToEnd(imagegen::audio::SoundReader& reader, int64_t blockFrames) {
  const int channels = reader.format().channels;
  std::vector<float> block(size_t(blockFrames * channels) + 1);
  const float guard = -12345.0f;
  int64_t samples = 0;
  for (;;) {
    block.back() = guard;
    const int64_t got = reader.Read(block.data(), blockFrames);
    if (got < 0 || got > blockFrames || block.back() != guard) std::abort();
    if (got == 0) break;
    samples += got * channels;
    if (samples > kMostSamples) return;
  }
  if (reader.Read(block.data(), blockFrames) != 0) std::abort();
  if (reader.framesRead() * channels != samples) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int64_t blockFrames = 1 + (data[0] & 0x3F) * 67;
  const bool seekBack = (data[0] & 0x80) != 0;
  BytesInMemory source(data + 1, size - 1);
  try {
    imagegen::audio::SoundReader reader(source, "song");
    const imagegen::audio::SoundFormat& format = reader.format();
    if (format.channels <= 0 || format.sampleRate <= 0) std::abort();
    ReadToEnd(reader, blockFrames);
    if (seekBack && reader.Seek(0)) ReadToEnd(reader, blockFrames);
  } catch (const imagegen::UserError&) {
    // Refused with a message for the user: what a file that is no sound should get.
  }
  return 0;
}
