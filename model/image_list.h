// The ordered list of files placed on the image.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/device_layout.h"
#include "model/progress_sink.h"
#include "model/short_name.h"

namespace imagegen {

constexpr int kMaxImageFiles = 10000;

struct ImageEntry {
  // The source file as it was added; for a file of the image the list was opened from, its
  // 8.3 name as a file name ("SONG0001.OGG"). NUL-terminated, held by the list.
  std::string_view path;
  ShortName shortName;  // the name the file gets on the volume
  int32_t sectors = 0;  // measured when the file was added
  // For a file of the opened image: where its bytes begin in the image's data, and how many
  // there are; -1 for a file on disk.
  int64_t imageOffset = -1;
  int64_t imageBytes = 0;
  bool inImage() const { return imageOffset >= 0; }
};

// What the window shows in place of the source path of a file of the opened image.
inline constexpr char kInImageText[] = "(in image)";

// The image a list was opened from, whose files it holds with their bytes still in it.
struct SourceImage {
  std::string path;        // empty when the list holds no file of an image
  bool spareDump = false;  // a file of 528-byte sectors, each with 16 spare bytes after its data
  int64_t fileBytes = 0;   // its length when it was opened: a changed image is not read
};

// The list's paths, packed one after the other into blocks that never move, so that a list of
// 10,000 entries needs no string object and no heap block per path.
class PathStore {
 public:
  // A copy of path, NUL-terminated, valid until Clear().
  std::string_view Add(std::string_view path);
  void Clear();

 private:
  static constexpr size_t kBlockBytes = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t used_ = 0;  // bytes taken in the last block
};

// The ShortNames a list holds, for telling whether a name is taken: an open-addressing table of
// entry indices, four bytes a slot, so that a list of 10,000 entries stays small and fast.
class ShortNameSet {
 public:
  bool Contains(const ShortName& name, const std::vector<ImageEntry>& entries) const;
  void Insert(int index, const std::vector<ImageEntry>& entries);
  void Clear() {
    slots_.clear();
    used_ = 0;
  }

 private:
  size_t FindSlot(const ShortName& name, const std::vector<ImageEntry>& entries) const;

  std::vector<int32_t> slots_;  // entry index, or -1 for an empty slot
  size_t used_ = 0;
};

class ImageList {
 public:
  int count() const { return static_cast<int>(entries_.size()); }
  const ImageEntry& entry(int index) const { return entries_[index]; }
  // The entry as the window shows it: the path (control bytes as \xHH), " --> will be " and
  // the ShortName up to its first NUL byte.
  std::string Line(int index) const;
  // The sum of the entries' sector counts as measured when they were added.
  int64_t listedSectors() const { return listedSectors_; }

  // The ShortName that the next entry gets: the position form up to 999 entries, then a tilde
  // form that no entry of the list already has.
  ShortName NextShortName(std::string_view path) const;
  void Append(std::string_view path, int32_t sectors);
  // Room for count entries in all, taken at once: a list that grows to ten thousand entries one
  // by one would hold its old and its new array side by side each time it outgrows one.
  void Reserve(int count) { entries_.reserve(size_t(count)); }
  // A file of the source image: its 8.3 name as a file name, where its bytes lie and how many.
  void AppendFromImage(std::string_view name, int64_t offset, int64_t bytes);
  // Empties the list, the source image too.
  void Clear();

  const SourceImage& sourceImage() const { return sourceImage_; }
  void SetSourceImage(SourceImage image) { sourceImage_ = std::move(image); }

 private:
  std::vector<ImageEntry> entries_;
  PathStore paths_;
  ShortNameSet names_;
  int64_t listedSectors_ = 0;
  SourceImage sourceImage_;
};

// How a file is measured when it is added to the image list.
enum class Measuring {
  // Read through to its end, so that a file that cannot be read is refused when it is added,
  // however long before the write: the window's way.
  readThrough,
  // By its size alone, for a write that follows at once and reads every byte as it copies them:
  // a file that cannot be read then stops the write, which leaves nothing behind.
  bySize,
};

// RecalcLayout for the settings and the whole list.
void RecalcLayout(const DeviceSettings& settings, const ImageList& list, DeviceLayout& layout);
DeviceLayout RecalcLayout(const DeviceSettings& settings, const ImageList& list);

// What adding a file came to: taken, or refused with the sentence that says why, for the
// caller to show as it is.
struct AddResult {
  AddResult() = default;
  // Not explicit, so that a refusal is returned as {text}.
  AddResult(std::string refusal) : refusal(std::move(refusal)) {}
  std::string refusal;  // empty when the file was taken
  // For several files added one after the other: which file was refused and how many were
  // added before it, as a sentence of its own. Empty for a single file.
  std::string which;
  explicit operator bool() const { return refusal.empty(); }
  // The refusal, then on a line of its own which file it was, as a message shows them.
  std::string Shown() const { return which.empty() ? refusal : refusal + "\r" + which; }
};

// The refusals of a file that does not fit the free space and of a file past the most that an
// image holds, in the words the user is shown wherever the list meets them.
inline constexpr char kNoSpaceRefusal[] = "Not enough space on device";
std::string FullListRefusal();  // "The image holds at most 10000 files"

// Measures the file and appends it when it fits the free space, counting the sector by which
// the root directory grows with this entry; the layout's used end and free space move on with
// it, and currentFileSize is the file's size, taken or not. Refuses with "Not enough space on
// device" when it does not fit, and with "The image holds at most 10000 files" the 10,001st file.
// Throws FileError when no file exists at path or it cannot be read.
AddResult AddFileToImage(const std::string& path, ImageList& list, DeviceLayout& layout,
                         Measuring measuring = Measuring::readThrough);

// Adds the named files of a directory in the order given, stopping at the first refusal; each
// file taken is progress of the phase addingFiles (files taken of the names). Returns the first
// refusal, saying, when there were several files, which file it was and how many were added before
// it.
AddResult AddAllFiles(const std::string& directory, const std::vector<std::string>& names,
                      ImageList& list, DeviceLayout& layout, ProgressSink& progress,
                      Measuring measuring = Measuring::readThrough);

// Appends a file of the list's source image as AddFileToImage appends a file on disk, by the
// size it has there.
AddResult AddImageFile(const std::string& name, int64_t offset, int64_t bytes, ImageList& list,
                       DeviceLayout& layout);

// Adds one file; an empty path (no file chosen) adds nothing and is no refusal.
AddResult AddOneFile(const std::string& path, ImageList& list, DeviceLayout& layout,
                     Measuring measuring = Measuring::readThrough);

// Empties the list and recomputes the layout for the empty list.
void ClearImage(const DeviceSettings& settings, ImageList& list, DeviceLayout& layout);

}  // namespace imagegen
