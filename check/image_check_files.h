// The file side of the image check: reading files at any offset, and comparing the image with
// the sources of its files and with its spare copy, through fixed buffers.
#pragma once

#include <string>
#include <vector>

#include "check/image_check.h"
#include "model/progress_sink.h"
#include "model/source_file.h"

namespace imagegen {

// A regular file read at any offset, as the check reads an image. Throws FileError when it
// cannot be opened or read (a missing file is a failure here), UserError when the path names
// something other than a regular file.
class FileBytes : public ImageBytes {
 public:
  explicit FileBytes(const std::string& path);

  int64_t size() const override { return file_.size(); }
  size_t ReadAt(int64_t offset, uint8_t* buffer, size_t count) const override;

 private:
  InputFile file_;
};

// Compares each file of a sound image with its source, in directory order: its 8.3 name with
// the ShortName the writer gives the source at that position, its size and its data. Records
// the first difference as the check's fault.
void CompareSources(const ImageBytes& image, ImageCheck& result,
                    const std::vector<std::string>& sourcePaths, ProgressSink& progress);

// Compares the 8.3 names of a sound image, in directory order, with the file lines of the
// report beside it, when there is one. Records the first difference as the check's fault.
void CompareNamesWithReport(const std::string& imagePath, const ImageBytes& image,
                            ImageCheck& result);

// Compares the spare copy beside the image, when there is one, with the image: each sector
// followed by 16 bytes of 0xFF. Records the first difference as the check's fault.
void CompareSpareCopy(const std::string& imagePath, const ImageBytes& image, ImageCheck& result,
                      ProgressSink& progress);

}  // namespace imagegen
