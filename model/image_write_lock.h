// The lock a write of an image holds beside it, IMAGE.lock, and the note it keeps there of the
// temporary files it makes, so that what a killed write left is cleared away by the next one.
#pragma once

#include <string>
#include <vector>

#include "model/output_file.h"
#include "os/paths.h"

namespace imagegen {

// Keeps a second write of the same image out while this one runs: an exclusive lock on
// IMAGE.lock, which is removed when the lock is given up. A lock left by a write that was killed
// is taken over, since the system releases it with the process; the temporary files that write
// noted and left are removed then, those that are still plain files of this user (never a link,
// never another user's file), and only names that a write of this image makes.
class ImageWriteLock : public TemporaryFileLog {
 public:
  // Throws UserError naming the image when another write of it holds the lock, FileError when
  // the lock file cannot be written.
  explicit ImageWriteLock(const std::string& imagePath);
  // The lock file goes with the lock.
  ~ImageWriteLock() override = default;
  ImageWriteLock(const ImageWriteLock&) = delete;
  ImageWriteLock& operator=(const ImageWriteLock&) = delete;

  // The paths of the files that a killed write of the image left and that were removed when
  // the lock was taken, in the order that write made them.
  const std::vector<std::string>& removedLeftovers() const { return removed_; }
  // Notes a temporary file of this write in the lock file. Throws FileError.
  void Made(const std::string& temporaryName) override;

 private:
  void RemoveLeftovers(const std::string& imagePath);

  os::FileLock lock_;
  std::string path_;
  std::vector<std::string> removed_;
};

// Says which leftovers of a killed write of the image were removed.
std::string LeftoversRemovedMessage(const std::string& imagePath,
                                    const std::vector<std::string>& removed);

}  // namespace imagegen
