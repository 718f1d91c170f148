// Test helpers: a scratch folder, files with known bytes, and the three files of "Write Image
// File" written through the core.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/hooks.h"
#include "model/image_list.h"
#include "output/build_report.h"
#include "output/image_tables.h"
#include "output/image_writer.h"
#include "output/spare_image.h"

namespace imagegen::testing {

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
    std::string pattern = (base / "imagegen-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~ScratchFolder() { std::filesystem::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Bytes 1 to 251 in turn, shifted by seed: never 0xFF, so that the fill after a file shows.
inline std::vector<uint8_t> Pattern(size_t size, int seed = 0) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(1 + (i + size_t(seed)) % 251);
  return bytes;
}

inline std::string WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return path;
}

inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void PokeByte(const std::string& path, int64_t offset, uint8_t value) {
  std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
  file.seekp(offset);
  file.put(char(value));
}

struct FixedClock : ReportClock {
  std::tm Now() const override {
    std::tm time{};
    time.tm_year = 126;
    time.tm_mon = 11;
    time.tm_mday = 15;
    time.tm_hour = 12;
    return time;
  }
};

// The writer's tables are large; one set serves every test, as one serves the program.
inline ImageTables& SharedTables() {
  static ImageTables tables;
  return tables;
}

// The worked example's device: SPI, "1 MByte", "8 KBytes" blocks, no boot code.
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
  Hooks hooks;
  DeviceLayout layout;
  ImageList list;
  RecalcLayout(settings, list, layout, hooks);
  for (const std::string& source : sources) {
    if (!AddOneFile(source, list, layout, hooks))
      throw std::runtime_error("the list refused " + source);
  }
  WriteImageFiles(imagePath, settings, list, layout, SharedTables(), hooks, FixedClock());
}

}  // namespace imagegen::testing
