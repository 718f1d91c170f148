// Small helpers shared by the core's tests: a scratch directory, files of a given size, reading
// files back, hooks that remember what the core told the user, and a fixed clock.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/hooks.h"
#include "output/build_report.h"
#include "tests/unique_folder.h"

namespace imagegen::test {

// A fresh directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir()
      : root_(MakeUniqueFolder(std::filesystem::temp_directory_path(), "imagegen-test-")
                  .generic_string()) {}
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& root() const { return root_; }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

 private:
  std::string root_;
};

// The byte that WriteFileOfSize puts at offset i of a file made with the given seed: varied
// enough that a sector in the wrong place or a shifted byte shows.
inline uint8_t PatternByte(int64_t i, unsigned seed) {
  return uint8_t((i * 131 + i / 509 + seed * 17 + 1) & 0xFF);
}

inline std::vector<uint8_t> PatternBytes(int64_t size, unsigned seed) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  for (int64_t i = 0; i < size; ++i) bytes[size_t(i)] = PatternByte(i, seed);
  return bytes;
}

// A path in UTF-8, the program's own text, as std::filesystem and the streams take it on every
// system: Windows would read a narrow path in its ANSI code page.
inline std::filesystem::path Utf8Path(const std::string& path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

inline void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(Utf8Path(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFileBytes(path, std::string(bytes.begin(), bytes.end()));
}

// A file of size bytes of the seed's pattern; returns the path.
inline std::string WriteFileOfSize(const std::string& path, int64_t size, unsigned seed = 0) {
  WriteFileBytes(path, PatternBytes(size, seed));
  return path;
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

inline bool PathExists(const std::string& path) { return std::filesystem::exists(path); }

inline int64_t FileSize(const std::string& path) {
  return int64_t(std::filesystem::file_size(path));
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

// Little-endian fields of on-disk structures read back.
inline uint16_t WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint16_t(bytes.at(offset) | bytes.at(offset + 1) << 8);
}
inline uint32_t LongAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return uint32_t(WordAt(bytes, offset)) | uint32_t(WordAt(bytes, offset + 2)) << 16;
}

// Hooks that keep everything the core shows, in order.
struct RecordingHooks : Hooks {
  std::vector<std::string> messages;
  std::vector<std::string> titles;
  std::vector<std::string> progressTexts;
  int deviceFigures = 0, usageBars = 0, freeSpaceTexts = 0, filesAdded = 0;
  int repaints = 0, informationClears = 0;
  int64_t bytesDone = -1, bytesTotal = -1;  // as last shown

  void ShowDeviceFigures(const DeviceLayout&) override { ++deviceFigures; }
  void ShowUsageBar(const DeviceLayout&) override { ++usageBars; }
  void ShowFreeSpaceTexts(const DeviceLayout&) override { ++freeSpaceTexts; }
  void ShowFileAdded(const DeviceLayout&) override { ++filesAdded; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SetApplicationTitle(const std::string& text) override { titles.push_back(text); }
  void SetProgressText(const std::string& text) override { progressTexts.push_back(text); }
  void RepaintNow() override { ++repaints; }
  void ClearFileInformation() override { ++informationClears; }
  void ShowByteProgress(int64_t done, int64_t total) override {
    bytesDone = done;
    bytesTotal = total;
  }
};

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
  FixedClock(int year, int month, int day, int hour, int minute, int second) {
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

}  // namespace imagegen::test
