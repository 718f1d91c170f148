// The page check on any bytes, fed in pieces whose sizes the input's first byte chooses: it
// never fails, and its verdict is the same as for the bytes in one piece. With the first
// byte's top bit set, every page found has its checksum set first, so that the fuzzer reaches
// past libogg's checksum into the stream checks.
#include <ogg/ogg.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "audio/page_check.h"

namespace {

// Sets the checksum of each page that the bytes hold where "OggS" begins one.
void SetChecksums(std::vector<uint8_t>& bytes) {
  for (size_t at = 0; at + 27 <= bytes.size(); ++at) {
    if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) continue;
    const size_t headerBytes = 27 + bytes[at + 26];
    if (at + headerBytes > bytes.size()) return;
    size_t bodyBytes = 0;
    for (size_t i = 27; i < headerBytes; ++i) bodyBytes += bytes[at + i];
    if (at + headerBytes + bodyBytes > bytes.size()) return;
    ogg_page page;
    page.header = bytes.data() + at;
    page.header_len = long(headerBytes);
    page.body = bytes.data() + at + headerBytes;
    page.body_len = long(bodyBytes);
    ogg_page_checksum_set(&page);
    at += headerBytes + bodyBytes - 1;
  }
}

imagegen::audio::AudioFacts Check(const std::vector<uint8_t>& bytes, size_t piece) {
  imagegen::audio::PageCheck check;
  for (size_t at = 0; at < bytes.size(); at += piece)
    check.Take(bytes.data() + at, std::min(piece, bytes.size() - at));
  return check.Finish();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + (data[0] & 0x3F) * 37;
  std::vector<uint8_t> bytes(data + 1, data + size);
  if (data[0] & 0x80) SetChecksums(bytes);
  const imagegen::audio::AudioFacts whole = Check(bytes, bytes.size() + 1);
  const imagegen::audio::AudioFacts pieces = Check(bytes, piece);
  if (whole.kind != pieces.kind || whole.damage != pieces.damage ||
      whole.breakMs != pieces.breakMs || whole.playingMs != pieces.playingMs ||
      whole.samples != pieces.samples || whole.bytes != int64_t(bytes.size()))
    std::abort();
  if (whole.plays() && !whole.damage.empty()) std::abort();
  return 0;
}
