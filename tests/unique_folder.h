// A folder made under a base folder with a name no other test is using, on any system.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace imagegen::test {

inline std::filesystem::path MakeUniqueFolder(const std::filesystem::path& base,
                                              const std::string& prefix) {
  std::random_device random;
  for (;;) {
    const std::filesystem::path path = base / (prefix + std::to_string(random()));
    if (std::filesystem::create_directory(path)) return path;  // false: taken, try another
  }
}

}  // namespace imagegen::test
