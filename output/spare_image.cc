#include "output/spare_image.h"

#include <algorithm>
#include <cstring>

#include "model/errors.h"
#include "model/source_file.h"
#include "output/output_file.h"

namespace imagegen {

namespace {

constexpr size_t kSpareReadRunBytes = 256 * 1024;

}  // namespace

void WriteSpareImage(const std::string& imagePath, ImageTables& tables, Hooks& hooks) {
  hooks.SetProgressText("Writing image with spares... ");
  hooks.RepaintNow();
  InputFile image;
  if (!image.Open(imagePath)) throw FileError::NotFound(imagePath);
  OutputFile spare(tables.outputBuffer.data(), tables.outputBuffer.size());
  spare.Create(SparePath(imagePath));

  const int64_t totalBytes = image.size() / kSectorBytes * (kSectorBytes + kSpareBytes);
  uint8_t* in = tables.inputBuffer.data();
  // The image is read in runs that stay in the processor's cache while they are spread out
  // into records; the records gather in the whole output buffer, written in large pieces.
  const size_t runBytes = std::min(tables.inputBuffer.size(), kSpareReadRunBytes);
  for (;;) {
    const size_t got = image.Read(in, runBytes);
    const size_t sectors = got / kSectorBytes;
    uint8_t* out = spare.Reserve(sectors * (kSectorBytes + kSpareBytes));
    for (size_t s = 0; s < sectors; ++s) {
      std::memcpy(out, in + s * kSectorBytes, kSectorBytes);
      std::memset(out + kSectorBytes, 0xFF, kSpareBytes);
      out += kSectorBytes + kSpareBytes;
    }
    spare.Commit(sectors * (kSectorBytes + kSpareBytes));
    hooks.ShowByteProgress(ProgressPhase::writingSpareCopy, spare.bytesWritten(), totalBytes);
    if (got % kSectorBytes != 0) throw FileError::ReadBeyondEnd(imagePath);
    if (got < runBytes) break;
  }
  image.Close();
  spare.Close();
  spare.MoveIntoPlace();
  hooks.SetProgressText("");
}

}  // namespace imagegen
