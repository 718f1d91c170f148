// The helpers that the core's tests share: a scratch folder, files of known bytes and reading
// them back, a progress sink that remembers what the window would show, a fixed clock, the small
// SPI device of the worked example, and the three files of "Write Image File" written through the
// core.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/image_list.h"
#include "output/build_report.h"
#include "output/image_tables.h"
#include "output/image_writer.h"
#include "output/spare_image.h"
#include "tests/unique_folder.h"
#include "ui/progress_texts.h"

namespace imagegen::test {

// A folder of its own for one test, removed with everything in it afterwards.
class ScratchFolder {
 public:
  ScratchFolder() {
    // In memory where there is a tmpfs for it: a disk mounted with "discard" takes a
    // millisecond to remove each file that has reached it, and some tests make 10,000 files.
    std::error_code error;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", error)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    path_ = MakeUniqueFolder(base, "imagegen-test-").generic_string();
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The path of a file or folder in this folder.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Bytes 1 to 251 in turn, shifted by seed: never 0xFF, so that the fill after a file shows, and
// a period that no sector size divides, so that a sector in the wrong place shows too.
inline std::vector<uint8_t> Pattern(size_t size, int seed = 0) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(1 + (i + size_t(seed)) % 251);
  return bytes;
}

// A path in UTF-8, the program's own text, as std::filesystem and the streams take it on every
// system: Windows would read a narrow path in its ANSI code page.
inline std::filesystem::path Utf8Path(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

// Writes the bytes as the whole file, making its folder if need be; returns the path.
inline std::string WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(Utf8Path(path).parent_path());
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
  return path;
}

// Writes text as the whole file; returns the path.
inline std::string WriteFileText(const std::string& path, const std::string& text) {
  return WriteFileBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

// A file of size bytes of the seed's pattern; returns the path.
inline std::string WriteFileOfSize(const std::string& path, int64_t size, int seed = 0) {
  return WriteFileBytes(path, Pattern(size_t(size), seed));
}

// A file of size bytes that takes no room on disk: all zeros, written by no one.
inline std::string WriteSparseFile(const std::string& path, int64_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).close();
  std::filesystem::resize_file(path, std::uintmax_t(size));
  return path;
}

inline std::string ReadFileText(const std::string& path) {
  std::ifstream in(Utf8Path(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  const std::string text = ReadFileText(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

// count bytes from offset of a file, without reading the rest of it.
inline std::vector<uint8_t> ReadFileRange(const std::string& path, int64_t offset, size_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(offset);
  std::vector<uint8_t> bytes(count);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(count));
  if (!in) throw std::runtime_error("cannot read " + path + " at " + std::to_string(offset));
  return bytes;
}

inline void PokeByte(const std::string& path, int64_t offset, uint8_t value) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file.put(char(value));
  if (!file) throw std::runtime_error("cannot change " + path);
}

inline bool PathExists(const std::string& path) { return std::filesystem::exists(path); }

inline int64_t FileSize(const std::string& path) {
  return int64_t(std::filesystem::file_size(path));
}

// Little-endian fields of on-disk structures read back.
inline uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint16_t(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
inline uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t(WordAt(bytes, offset)) | uint32_t(WordAt(bytes, offset + 2)) << 16;
}

// Runs the enclosed code in another current directory, for names resolved against it.
class ScopedCurrentDirectory {
 public:
  explicit ScopedCurrentDirectory(const std::string& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~ScopedCurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

// A progress sink that keeps the steps of long work in the window's words (titles, bold lines,
// repaints) and the bytes last shown, and can act when a progress text is shown ("Adding file
// k/N  " comes just before file k's data is copied). messages are the notices a test hands on.
struct RecordingProgress : ProgressSink {
  std::vector<std::string> messages;
  std::vector<std::string> titles;
  std::vector<std::string> progressTexts;
  std::vector<ProgressPhase> phases;  // each phase once, in the order they first showed bytes
  int repaints = 0;
  int filesAdded = 0;                       // files taken, as adding reported them
  int64_t bytesDone = -1, bytesTotal = -1;  // as last shown
  std::function<void(const std::string&)> onProgressText;

  void SetApplicationTitle(const std::string& text) { titles.push_back(text); }
  virtual void SetProgressText(const std::string& text) {
    progressTexts.push_back(text);
    if (onProgressText) onProgressText(text);
  }
  void Step(ProgressPhase phase, int item, int count) override {
    std::string title, line;
    const ui::StepWords words = ui::WordStep(phase, item, count, title, line);
    if (words.title) SetApplicationTitle(title);
    if (words.line) SetProgressText(line);
    if (words.repaint) ++repaints;
  }
  void Progress(ProgressPhase phase, int64_t done, int64_t total) override {
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    bytesDone = done;
    bytesTotal = total;
    if (phase != ProgressPhase::addingFiles) return;
    ++filesAdded;
    std::string title;
    ui::SetAddingTitle(title, done);
    SetApplicationTitle(title);
  }
};

// The texts of a write's notices, in order.
inline std::vector<std::string> NoticeTexts(const ImagePlan& plan) {
  std::vector<std::string> texts;
  for (const WriteNotice& notice : plan.notices) texts.push_back(notice.text);
  return texts;
}

// Sets or, with nullptr, removes a variable of the process's environment.
inline void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value ? value : "");
#else
  if (value)
    ::setenv(name, value, 1);
  else
    ::unsetenv(name);
#endif
}

// A clock that always gives the same moment, in local broken-down form.
class FixedClock : public ReportClock {
 public:
  FixedClock(int year = 2026, int month = 12, int day = 15, int hour = 12, int minute = 0,
             int second = 0) {
    time_.tm_year = year - 1900;
    time_.tm_mon = month - 1;
    time_.tm_mday = day;
    time_.tm_hour = hour;
    time_.tm_min = minute;
    time_.tm_sec = second;
    std::tm copy = time_;
#ifdef _WIN32
    ::_mkgmtime(&copy);  // fills in the weekday and day of the year
#else
    ::timegm(&copy);
#endif
    time_.tm_wday = copy.tm_wday;
    time_.tm_yday = copy.tm_yday;
  }
  std::tm Now() const override { return time_; }

 private:
  std::tm time_{};
};

// The worked example's device: SPI, "1 MByte", "8 KBytes" blocks, no boot code. The volume
// starts at sector 32, its FAT takes sectors 33-48 and the root directory sector 49.
inline DeviceSettings SmallSpiDevice() {
  DeviceSettings settings;
  settings.memoryKind = MemoryKind::spi;
  settings.pageKind = PageKind::small;
  settings.sizeIndex = 11;
  settings.blockIndex = 4;
  settings.bootChoice = BootChoice::emptyBoot;
  return settings;
}

// Adds the sources and writes the image, its report and its spare copy, as the window does.
inline void WriteThreeFiles(const std::string& imagePath, const DeviceSettings& settings,
                            const std::vector<std::string>& sources) {
  DeviceLayout layout;
  ImageList list;
  RecalcLayout(settings, list, layout);
  for (const std::string& source : sources) {
    if (!AddOneFile(source, list, layout)) throw std::runtime_error("the list refused " + source);
  }
  WriteImageFiles({imagePath, settings, list}, FixedClock());
}

}  // namespace imagegen::test
