#include "model/image_write_lock.h"

#include "model/errors.h"
#include "model/image_files.h"
#include "model/write_record.h"
#include "os/folder.h"
#include "os/run_identity.h"

namespace imagegen {

namespace {

// Far more than any note a write makes; a longer lock file is not read past it.
constexpr size_t kLongestRecord = 64 * 1024;

// Whether name is one a write of imagePath makes for one of its three outputs.
bool IsTemporaryNameOfImage(const std::string& name, const std::string& imagePath) {
  for (const std::string& output : {imagePath, ReportPath(imagePath), SparePath(imagePath)}) {
    const std::string outputName = NameOf(output);
    for (int number = 0; number <= kTemporaryNames; ++number) {
      if (name == TemporaryName(outputName, number)) return true;
    }
  }
  return false;
}

}  // namespace

ImageWriteLock::ImageWriteLock(const std::string& imagePath) : path_(imagePath + ".lock") {
  bool heldElsewhere = false;
  if (const std::error_code error = lock_.TryLock(path_, heldElsewhere)) {
    if (error == std::errc::file_exists)
      throw UserError("Cannot write " + imagePath + ": its lock file name " + path_ +
                      " is taken by a link, a folder or a pipe; remove it, or choose another "
                      "image name");
    throw FileError(error, path_);
  }
  if (heldElsewhere)
    throw UserError("The image " + imagePath +
                    " is being written by another run of the program; wait until it has "
                    "finished, or choose another image name");
  RemoveLeftovers(imagePath);
  std::error_code error = lock_.Clear();
  if (!error) error = lock_.Append(WriteRecordStart(os::ThisProcessNumber()));
  if (error) throw FileError(error, path_);
}

// The lock is held: no other write of the image runs, and a note left in the lock file is one
// of a write that ended without giving the lock up.
void ImageWriteLock::RemoveLeftovers(const std::string& imagePath) {
  std::string text;
  if (lock_.Read(text, kLongestRecord)) return;
  const std::optional<WriteRecord> record = ReadWriteRecord(text);
  // A process of that number still running is another (the number was given again), or a
  // writer on another machine sharing the folder: its files are left alone.
  if (!record ||
      (record->process != os::ThisProcessNumber() && os::ProcessIsRunning(record->process)))
    return;
  os::Folder folder;
  if (folder.Open(FolderOf(imagePath))) return;
  const std::string folderPart = imagePath.substr(0, imagePath.size() - NameOf(imagePath).size());
  for (const std::string& name : record->temporaryNames) {
    bool own = false;
    if (!IsTemporaryNameOfImage(name, imagePath) || folder.IsOwnPlainFile(name, own) || !own)
      continue;
    if (!os::CurrentDisk().Remove(folder, name)) removed_.push_back(folderPart + name);
  }
}

void ImageWriteLock::Made(const std::string& temporaryName) {
  const std::string line = WriteRecordLine(temporaryName);
  if (line.empty()) return;
  if (const std::error_code error = lock_.Append(line)) throw FileError(error, path_);
}

std::string LeftoversRemovedMessage(const std::string& imagePath,
                                    const std::vector<std::string>& removed) {
  std::string names;
  for (size_t i = 0; i < removed.size(); ++i) {
    if (i > 0) names += i + 1 == removed.size() ? " and " : ", ";
    names += removed[i];
  }
  return "Removed " + names + ", left behind by an earlier write of " + imagePath +
         " that was stopped before it finished";
}

}  // namespace imagegen
