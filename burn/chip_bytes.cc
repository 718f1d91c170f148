/*
 * Moves whole chip images between memory and disk and finds where two of them part. A file's size
 * is checked before memory is taken for it; new files and renames go through an opened folder and
 * replace nothing. Both comparisons answer with an offset, or -1 for equal contents.
 */
#include "burn/chip_bytes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>

#include "os/directory.h"
#include "os/file.h"
#include "os/folder.h"

namespace imagegen::burn {

namespace {

// The folder part of path ("." when it has none) and its name.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
  // The separator stays with the folder: "/a/b.bin" gives "/a/" and "b.bin", while "b.bin" alone
  // gives "." and "b.bin".
  size_t cut = path.size();
  while (cut > 0 && !os::IsFolderSeparator(path[cut - 1])) --cut;
  name = path.substr(cut);
  folder = cut == 0 ? "." : path.substr(0, cut);
}

}  // namespace

std::error_code ReadWholeFile(const std::string& path, int64_t most, std::vector<uint8_t>& bytes,
                              bool& tooLong) {
  bytes.clear();
  tooLong = false;
  os::File file;
  if (std::error_code error = file.OpenForReading(path)) return error;
  os::PathFacts facts;
  if (std::error_code error = file.Facts(facts)) return error;
  if (facts.kind != os::PathKind::regular) return std::make_error_code(std::errc::is_a_directory);
  if (facts.size > most) {
    tooLong = true;
    // Too long is not an error in the return value: a caller has to look at tooLong as well.
    return {};
  }
  bytes.resize(size_t(facts.size));
  size_t got = 0;
  if (std::error_code error = file.ReadEnough(bytes.data(), bytes.size(), bytes.size(), got))
    return error;
  bytes.resize(got);
  return {};
}

std::error_code WriteNewFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string folderPath, name;
  SplitPath(path, folderPath, name);
  os::Folder folder;
  if (std::error_code error = folder.Open(folderPath)) return error;
  os::File file;
  if (std::error_code error = folder.CreateNewFile(name, file)) return error;
  file.Preallocate(int64_t(bytes.size()));
  std::error_code error = file.Write(bytes.data(), bytes.size());
  const std::error_code closed = file.Close();
  if (!error) error = closed;
  // Creation succeeded above, so this removes only the file made here. It is closed first because
  // Windows usually refuses to delete an open file.
  if (error) folder.Remove(name);
  return error;
}

std::error_code RenameNew(const std::string& from, const std::string& to) {
  std::string fromFolder, fromName, toFolder, toName;
  SplitPath(from, fromFolder, fromName);
  SplitPath(to, toFolder, toName);
  // Folders are compared as written, so "a.bin" and "./a.bin" count as different folders and are
  // refused.
  if (fromFolder != toFolder) return std::make_error_code(std::errc::cross_device_link);
  os::Folder folder;
  if (std::error_code error = folder.Open(fromFolder)) return error;
  return folder.Rename(fromName, toName, false);
}

int64_t FirstDifference(const std::vector<uint8_t>& expected, const std::vector<uint8_t>& read) {
  const size_t common = std::min(expected.size(), read.size());
  const auto differs = std::mismatch(expected.begin(), expected.begin() + common, read.begin());
  if (differs.first != expected.begin() + common) return differs.first - expected.begin();
  // With 4 bytes expected and 3 equal ones read, the answer is 3, the end of the shorter.
  return expected.size() == read.size() ? -1 : int64_t(common);
}

int64_t FirstDifferenceFromPadded(const std::vector<uint8_t>& image,
                                  const std::vector<uint8_t>& read) {
  // The std::mismatch further down is given no end for read, so a read shorter than the image must
  // be settled here.
  if (read.size() < image.size()) {
    const int64_t within =
        FirstDifference(std::vector<uint8_t>(image.begin(), image.begin() + read.size()), read);
    return within >= 0 ? within : int64_t(read.size());
  }
  const auto differs = std::mismatch(image.begin(), image.end(), read.begin());
  if (differs.first != image.end()) return differs.first - image.begin();
  // Past the image only erased bytes count as equal: a 4-byte image and an 8-byte read whose first
  // other byte is at offset 6 give 6.
  const auto notErased = std::find_if(read.begin() + image.size(), read.end(),
                                      [](uint8_t byte) { return byte != kErasedByte; });
  return notErased == read.end() ? -1 : notErased - read.begin();
}

std::string TemporaryPath(const std::string& name) {
  // Two threads asking in the same clock tick still get different names.
  static std::atomic<int> calls{0};
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) folder = ".";
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  const std::u8string path =
      (folder / ("imagegen-" + std::to_string(stamp) + "-" + std::to_string(++calls) + "-" + name))
          .u8string();
  return std::string(path.begin(), path.end());
}

}  // namespace imagegen::burn
