// The copy of the image with 16 spare bytes of 0xFF after every 512-byte sector, as NAND
// programmers take it.
#pragma once

#include <optional>
#include <string>

#include "model/errors.h"
#include "model/image_files.h"
#include "model/output_file.h"

namespace imagegen {

// The spare copy made from the image's bytes while the image is written: each whole sector the
// image writes goes into the copy, followed by 16 bytes of 0xFF. A failure of the copy's own
// file stops the copy alone and removes what it wrote, so that the image can still be
// completed; Close() throws that failure afterwards.
class SpareImageCopy : public WrittenBytesCopy {
 public:
  SpareImageCopy(uint8_t* buffer, size_t capacity) : file_(buffer, capacity) {}

  // Creates the copy beside the image, under its temporary name.
  void Create(const std::string& imagePath);
  // Right after Create(): the image will hold imageBytes.
  void Preallocate(int64_t imageBytes);
  void Take(const uint8_t* data, size_t count) override;
  // After the image's last byte: writes what is left and closes the copy, still under its
  // temporary name. Throws the failure that stopped the copy; an image that ended inside a
  // sector fails with "Read beyond end of file", naming the image.
  void Close();
  // The temporary file Create() makes is told to log.
  void LogTemporaryIn(TemporaryFileLog* log) { file_.LogTemporaryIn(log); }
  void MoveIntoPlace() { file_.MoveIntoPlace(); }
  int64_t bytesWritten() const { return file_.bytesWritten(); }

 private:
  void AppendSectors(const uint8_t* sectors, size_t count);

  OutputFile file_;
  std::string imagePath_;
  uint8_t partialSector_[kSectorBytes];  // the start of a sector split between two runs
  size_t partialBytes_ = 0;
  std::optional<FileError> failure_;
};

}  // namespace imagegen
