#include "output/spare_image.h"

#include <limits.h>
#include <sys/uio.h>

#include <cerrno>
#include <cstring>

#include "model/file_error.h"
#include "model/source_file.h"
#include "output/output_file.h"

namespace imagegen {

namespace {

constexpr size_t kRecordBytes = kSectorBytes + kSpareBytes;
constexpr size_t kSectorsPerRead = IOV_MAX;

// Reads up to count bytes of the image, sector by sector, straight into the data parts of the
// 528-byte records at records, so that the bytes are copied once, from the page cache to their
// place. Returns the bytes read: fewer only at the end of the image.
size_t ReadIntoRecords(InputFile& image, uint8_t* records, size_t count) {
  iovec pieces[kSectorsPerRead];
  size_t done = 0;
  while (done < count) {
    int used = 0;
    for (size_t at = done; at < count && used < int(kSectorsPerRead); ++used) {
      const size_t inSector = at % kSectorBytes;
      const size_t length = std::min(kSectorBytes - inSector, count - at);
      pieces[used].iov_base = records + at / kSectorBytes * kRecordBytes + inSector;
      pieces[used].iov_len = length;
      at += length;
    }
    const ssize_t got = ::readv(image.descriptor(), pieces, used);
    if (got < 0) {
      if (errno == EINTR) continue;
      ThrowFileError(image.path(), errno);
    }
    if (got == 0) break;
    done += size_t(got);
  }
  return done;
}

}  // namespace

void WriteSpareImage(const std::string& imagePath, ImageTables& tables, Hooks& hooks) {
  hooks.SetProgressText("Writing image with spares... ");
  hooks.RepaintNow();
  InputFile image;
  if (!image.Open(imagePath)) throw FileError("File not found", imagePath);
  OutputFile spare(tables.outputBuffer.data(), tables.outputBuffer.size());
  spare.Create(SparePath(imagePath));

  const int64_t totalBytes = image.size() / kSectorBytes * int64_t(kRecordBytes);
  const size_t sectorsPerRun = spare.capacity() / kRecordBytes;
  for (;;) {
    uint8_t* records = spare.Reserve(sectorsPerRun * kRecordBytes);
    const size_t got = ReadIntoRecords(image, records, sectorsPerRun * kSectorBytes);
    const size_t sectors = got / kSectorBytes;
    for (size_t s = 0; s < sectors; ++s)
      std::memset(records + s * kRecordBytes + kSectorBytes, 0xFF, kSpareBytes);
    spare.Commit(sectors * kRecordBytes);
    hooks.ShowByteProgress(spare.bytesWritten(), totalBytes);
    if (got % kSectorBytes != 0) {
      spare.Close();  // the whole sectors stay on disk
      throw FileError("Read beyond end of file", imagePath);
    }
    if (sectors < sectorsPerRun) break;
  }
  image.Close();
  spare.Close();
  hooks.SetProgressText("");
}

}  // namespace imagegen
