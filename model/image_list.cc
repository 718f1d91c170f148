#include "model/image_list.h"

#include "model/file_error.h"
#include "model/source_file.h"

namespace imagegen {

namespace {

constexpr int kTildeCodes = 36 * 36 * 36;

}  // namespace

std::string ImageList::Line(int index) const {
  const ImageEntry& e = entries_[index];
  return e.path + " --> will be " + ShortNameShown(e.shortName);
}

ShortName ImageList::NextShortName(const std::string& path) const {
  const int position = count() + 1;
  if (position < 1000) return MakeShortName(path, position);
  // The three decimal digits repeat from position 1000 on; a tilde form with a code that no
  // entry uses yet keeps every name of the directory distinct.
  for (int code = position; code < position + kTildeCodes; ++code) {
    const ShortName name = MakeTildeShortName(path, code % kTildeCodes);
    if (!names_.count(ShortNameText(name))) return name;
  }
  return MakeShortName(path, position);  // unreachable while the list holds fewer entries
}

void ImageList::Append(const std::string& path, int32_t sectors) {
  ImageEntry e{path, NextShortName(path), sectors};
  names_.insert(ShortNameText(e.shortName));
  listedSectors_ += sectors;
  entries_.push_back(std::move(e));
}

void ImageList::Clear() {
  entries_.clear();
  names_.clear();
  listedSectors_ = 0;
}

void RecalcLayout(const DeviceSettings& settings, const ImageList& list, DeviceLayout& layout,
                  Hooks& hooks) {
  RecalcLayout(settings, list.count(), list.listedSectors(), layout, hooks);
}

bool AddFileToImage(const std::string& path, ImageList& list, DeviceLayout& layout, Hooks& hooks) {
  struct ClearInformationLast {
    Hooks& hooks;
    ~ClearInformationLast() { hooks.ClearFileInformation(); }
  } clearLast{hooks};

  if (list.count() >= kMaxImageFiles) {
    hooks.ShowMessage("The image holds at most 10000 files");
    return false;
  }
  if (!FileExists(path)) throw FileError("File not found", path);
  const int32_t sectors = CountSectors(path, layout);
  const int32_t rootGrowth = RootSectorsFor(list.count() + 1) - RootSectorsFor(list.count());
  const int64_t needed = int64_t{sectors} + rootGrowth;
  if (needed > layout.freeSectors) {
    hooks.ShowMessage("Not enough space on device");
    return false;
  }
  list.Append(path, sectors);
  layout.rootSectors = RootSectorsFor(list.count());
  layout.nextFreeSector += static_cast<int32_t>(needed);
  ShowFreeSpace(layout, hooks);
  hooks.ShowFileAdded(layout);
  return true;
}

bool AddAllFiles(const std::string& directory, const std::vector<std::string>& names,
                 ImageList& list, DeviceLayout& layout, Hooks& hooks) {
  for (size_t i = 0; i < names.size(); ++i) {
    if (!AddFileToImage(JoinPath(directory, names[i]), list, layout, hooks)) return false;
    hooks.SetApplicationTitle(std::to_string(i) + " - " + kApplicationTitle);
  }
  hooks.SetApplicationTitle(kApplicationTitle);
  return true;
}

bool AddOneFile(const std::string& path, ImageList& list, DeviceLayout& layout, Hooks& hooks) {
  return path.empty() || AddFileToImage(path, list, layout, hooks);
}

void ClearImage(const DeviceSettings& settings, ImageList& list, DeviceLayout& layout,
                Hooks& hooks) {
  list.Clear();
  RecalcLayout(settings, list, layout, hooks);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

}  // namespace imagegen
