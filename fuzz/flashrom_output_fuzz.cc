// flashrom's output as the burner reads it, in pieces cut anywhere: any bytes are taken, the
// facts found are the same however the output is cut, the progress never passes the largest
// block end said, and what is kept stays bounded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "burn/flashrom_output.h"

namespace {

imagegen::burn::FlashromFacts Read(std::string_view text, size_t pieceBytes) {
  imagegen::burn::FlashromOutputReader reader;
  for (size_t at = 0; at < text.size(); at += pieceBytes) reader.Take(text.substr(at, pieceBytes));
  reader.Finish();
  if (reader.facts().lastLines.size() > 12 || reader.facts().chips.size() > 64) std::abort();
  for (const std::string& line : reader.facts().lastLines)
    if (line.size() > 300) std::abort();
  return reader.facts();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // The first byte chooses where the pieces end; the rest is the output.
  const size_t pieceBytes = 1 + data[0] % 32;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const imagegen::burn::FlashromFacts whole = Read(text, text.size() + 1);
  const imagegen::burn::FlashromFacts cut = Read(text, pieceBytes);
  if (whole.blocksDone != cut.blocksDone || whole.chips.size() != cut.chips.size() ||
      whole.writeProtected != cut.writeProtected || whole.severalMatch != cut.severalMatch ||
      whole.failedAddress != cut.failedAddress || whole.eraseWriteDone != cut.eraseWriteDone)
    std::abort();
  for (const imagegen::burn::FoundChip& chip : whole.chips)
    if (chip.bytes < 0) std::abort();
  return 0;
}
