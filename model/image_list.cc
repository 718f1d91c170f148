#include "model/image_list.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "model/errors.h"
#include "model/path_text.h"
#include "model/source_file.h"
#include "os/directory.h"

namespace imagegen {

namespace {

constexpr int kTildeCodes = 36 * 36 * 36;

size_t HashName(const ShortName& name) {
  size_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

}  // namespace

size_t ShortNameSet::FindSlot(const ShortName& name, const std::vector<ImageEntry>& entries) const {
  const size_t mask = slots_.size() - 1;
  size_t slot = HashName(name) & mask;
  while (slots_[slot] >= 0 && entries[slots_[slot]].shortName != name) slot = (slot + 1) & mask;
  return slot;
}

bool ShortNameSet::Contains(const ShortName& name, const std::vector<ImageEntry>& entries) const {
  return !slots_.empty() && slots_[FindSlot(name, entries)] >= 0;
}

void ShortNameSet::Insert(int index, const std::vector<ImageEntry>& entries) {
  if (2 * (used_ + 1) > slots_.size()) {
    // Keep the table at most half full: rebuild it twice as large from the entries before.
    slots_.assign(std::max<size_t>(64, 2 * slots_.size()), -1);
    used_ = 0;
    for (int i = 0; i < index; ++i) slots_[FindSlot(entries[i].shortName, entries)] = i;
    used_ = size_t(index);
  }
  slots_[FindSlot(entries[index].shortName, entries)] = index;
  ++used_;
}

std::string_view PathStore::Add(std::string_view path) {
  const size_t need = path.size() + 1;
  if (blocks_.empty() || used_ + need > kBlockBytes) {
    blocks_.emplace_back(new char[std::max(kBlockBytes, need)]);  // untouched until written
    used_ = 0;
  }
  char* place = blocks_.back().get() + used_;
  std::memcpy(place, path.data(), path.size());
  place[path.size()] = '\0';
  used_ += need;
  return {place, path.size()};
}

void PathStore::Clear() {
  blocks_.clear();
  used_ = 0;
}

std::string ImageList::Line(int index) const {
  const ImageEntry& e = entries_[index];
  return (e.inImage() ? std::string(kInImageText) : PrintablePath(e.path)) + " --> will be " +
         ShortNameShown(e.shortName);
}

ShortName ImageList::NextShortName(std::string_view path) const {
  const int position = count() + 1;
  if (position < 1000) return MakeShortName(path, position);
  // The three decimal digits repeat from position 1000 on; a tilde form with a code that no
  // entry uses yet keeps every name of the directory distinct.
  for (int code = position; code < position + kTildeCodes; ++code) {
    const ShortName name = MakeTildeShortName(path, code % kTildeCodes);
    if (!names_.Contains(name, entries_)) return name;
  }
  // The list holds fewer entries than there are codes, so one of them is always free.
  throw InternalError("no free tilde code for entry " + std::to_string(position));
}

void ImageList::Append(std::string_view path, int32_t sectors) {
  const ShortName name = NextShortName(path);
  entries_.push_back(ImageEntry{paths_.Add(path), name, sectors});
  names_.Insert(count() - 1, entries_);
  listedSectors_ += sectors;
}

void ImageList::AppendFromImage(std::string_view name, int64_t offset, int64_t bytes) {
  Append(name, SectorCountForBytes(bytes));
  entries_.back().imageOffset = offset;
  entries_.back().imageBytes = bytes;
}

void ImageList::Clear() {
  sourceImage_ = {};
  entries_.clear();
  paths_.Clear();
  names_.Clear();
  listedSectors_ = 0;
}

void RecalcLayout(const DeviceSettings& settings, const ImageList& list, DeviceLayout& layout) {
  RecalcLayout(settings, list.count(), list.listedSectors(), layout);
}

DeviceLayout RecalcLayout(const DeviceSettings& settings, const ImageList& list) {
  return RecalcLayout(settings, list.count(), list.listedSectors());
}

namespace {

bool ListIsFull(const ImageList& list) { return list.count() >= kMaxImageFiles; }

// The sector by which the root directory grows with the next entry, or none.
int32_t RootGrowth(const ImageList& list) {
  return RootSectorsFor(list.count() + 1) - RootSectorsFor(list.count());
}

// Takes an entry of that many bytes when it fits the free space: append puts it in the list,
// then the counters follow.
template <class Append>
AddResult AcceptEntry(int64_t bytes, ImageList& list, DeviceLayout& layout, Append append) {
  layout.currentFileSize = bytes;
  const int32_t sectors = SectorCountForBytes(bytes);
  const int64_t needed = int64_t{sectors} + RootGrowth(list);
  if (needed > layout.freeSectors) return {kNoSpaceRefusal};
  append(sectors);
  layout.rootSectors = RootSectorsFor(list.count());
  layout.nextFreeSector += static_cast<int32_t>(needed);
  CountFreeSectors(layout);
  return {};
}

}  // namespace

AddResult AddFileToImage(const std::string& path, ImageList& list, DeviceLayout& layout,
                         Measuring measuring) {
  if (ListIsFull(list)) return {FullListRefusal()};
  // A file larger than the free space is refused by its size, without reading it.
  const int64_t fitBytes =
      std::max<int64_t>(0, int64_t{layout.freeSectors} - RootGrowth(list)) * kSectorBytes;
  // One open both finds and measures the file. Only when it fails is the existence test
  // asked, so that a path that names no file is reported as missing whatever the reason;
  // a name the system cannot take at all keeps its own reason.
  int64_t bytes;
  try {
    bytes = measuring == Measuring::bySize ? MeasureFileBySize(path.c_str())
                                           : ReadThroughFile(path, fitBytes);
  } catch (const FileError& e) {
    if (e.code() != std::errc::filename_too_long && !FileExists(path))
      throw FileError::NotFound(path);
    throw;
  }
  if (bytes < 0) throw FileError::NotFound(path);
  return AcceptEntry(bytes, list, layout, [&](int32_t sectors) { list.Append(path, sectors); });
}

AddResult AddImageFile(const std::string& name, int64_t offset, int64_t bytes, ImageList& list,
                       DeviceLayout& layout) {
  if (ListIsFull(list)) return {FullListRefusal()};
  return AcceptEntry(bytes, list, layout,
                     [&](int32_t) { list.AppendFromImage(name, offset, bytes); });
}

namespace {

// "d.ogg was not added, nor the 2 files after it; 3 files before it were added."
std::string WhichFileWasRefused(const std::string& name, size_t before, size_t after) {
  const auto files = [](size_t n) { return std::to_string(n) + (n == 1 ? " file" : " files"); };
  std::string text = PrintablePath(name) + " was not added";
  if (after > 0)
    text += ", nor the " + (after == 1 ? std::string("file") : files(after)) + " after it";
  if (before == 0) return text + "; no file was added.";
  return text + "; " + files(before) + " before it " + (before == 1 ? "was" : "were") + " added.";
}

}  // namespace

AddResult AddAllFiles(const std::string& directory, const std::vector<std::string>& names,
                      ImageList& list, DeviceLayout& layout, ProgressSink& progress,
                      Measuring measuring) {
  list.Reserve(int(std::min<size_t>(size_t(list.count()) + names.size(), kMaxImageFiles)));
  for (size_t i = 0; i < names.size(); ++i) {
    AddResult added = AddFileToImage(os::JoinPath(directory, names[i]), list, layout, measuring);
    if (!added) {
      // One file alone is the file refused: the refusal says all.
      if (names.size() > 1) added.which = WhichFileWasRefused(names[i], i, names.size() - i - 1);
      return added;
    }
    progress.Progress(ProgressPhase::addingFiles, int64_t(i) + 1, int64_t(names.size()));
  }
  return {};
}

AddResult AddOneFile(const std::string& path, ImageList& list, DeviceLayout& layout,
                     Measuring measuring) {
  if (path.empty()) return {};
  return AddFileToImage(path, list, layout, measuring);
}

std::string FullListRefusal() {
  return "The image holds at most " + std::to_string(kMaxImageFiles) + " files";
}

void ClearImage(const DeviceSettings& settings, ImageList& list, DeviceLayout& layout) {
  list.Clear();
  RecalcLayout(settings, list, layout);
}

}  // namespace imagegen
