/*
 * Interleaves spare bytes into image data arriving in runs of any length. Take() holds back an
 * incomplete sector until later bytes fill it, and AppendSectors() builds records directly in the
 * file's buffer. The first FileError stays in failure_, making Take() do nothing until Close()
 * throws it.
 */
#include "output/spare_image.h"

#include <algorithm>
#include <cstring>

namespace imagegen {

namespace {

constexpr size_t kRecordBytes = kSpareSectorBytes;

}  // namespace

void SpareImageCopy::Create(const std::string& imagePath) {
  imagePath_ = imagePath;
  partialBytes_ = 0;
  failure_.reset();
  try {
    file_.Create(SparePath(imagePath));
  } catch (const FileError& e) {
    failure_.emplace(e);
  }
}

void SpareImageCopy::Preallocate(int64_t imageBytes) {
  // Dividing first counts whole sectors only: 1048576 bytes are 2048 sectors, giving 2048 * 528 =
  // 1081344.
  if (!failure_) file_.Preallocate(imageBytes / int64_t{kSectorBytes} * int64_t{kRecordBytes});
}

void SpareImageCopy::AppendSectors(const uint8_t* sectors, size_t count) {
  // The buffer must hold at least one record: with perRun 0 the loop would never end.
  const size_t perRun = file_.capacity() / kRecordBytes;
  while (count > 0) {
    const size_t n = std::min(count, perRun);
    uint8_t* out = file_.Reserve(n * kRecordBytes);
    for (size_t s = 0; s < n; ++s) {
      std::memcpy(out, sectors, kSectorBytes);
      std::memset(out + kSectorBytes, 0xFF, kSpareBytes);
      out += kRecordBytes;
      sectors += kSectorBytes;
    }
    file_.Commit(n * kRecordBytes);
    count -= n;
  }
}

void SpareImageCopy::Take(const uint8_t* data, size_t count) {
  if (failure_) return;
  try {
    if (partialBytes_ > 0) {
      // With 100 bytes held and 1000 arriving, 412 complete the sector, one whole sector follows
      // and 76 are held.
      const size_t piece = std::min(count, kSectorBytes - partialBytes_);
      std::memcpy(partialSector_ + partialBytes_, data, piece);
      partialBytes_ += piece;
      data += piece;
      count -= piece;
      if (partialBytes_ < kSectorBytes) return;
      AppendSectors(partialSector_, 1);
      partialBytes_ = 0;
    }
    const size_t whole = count / kSectorBytes;
    AppendSectors(data, whole);
    partialBytes_ = count - whole * kSectorBytes;
    std::memcpy(partialSector_, data + whole * kSectorBytes, partialBytes_);
  } catch (const FileError& e) {
    failure_.emplace(e);
    file_.Discard();
  }
}

void SpareImageCopy::Close() {
  if (!failure_) {
    try {
      if (partialBytes_ > 0) throw FileError::ReadBeyondEnd(imagePath_);
      file_.Close();
    } catch (const FileError& e) {
      failure_.emplace(e);
      file_.Discard();
    }
  }
  // Also reports failures kept since Create() or Take().
  if (failure_) throw *failure_;
}

}  // namespace imagegen
