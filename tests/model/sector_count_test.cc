/*
 * Checks that CountSectors returns a file's size in 512-byte sectors, rounded up, and leaves the
 * size in bytes in layout.currentFileSize.
 */
#include <gtest/gtest.h>

#include "model/source_file.h"
#include "test_support.h"

namespace imagegen {
namespace {

TEST(CountSectors, CountsAPartialLastSectorAsWhole) {
  test::ScratchFolder dir;
  const struct {
    int64_t bytes;
    int32_t sectors;
  } cases[] = {{0, 0}, {1, 1}, {511, 1}, {512, 1}, {513, 2}, {1048576, 2048}, {1048577, 2049}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes");
    const std::string path = test::WriteFileOfSize(dir / "f.ogg", c.bytes);
    DeviceLayout layout;
    // A size no file can have, so a field left untouched is noticed even for the empty file.
    layout.currentFileSize = -7;
    EXPECT_EQ(c.sectors, CountSectors(path, layout));
    EXPECT_EQ(c.bytes, layout.currentFileSize);
  }
}

TEST(CountSectors, GivesNothingForAPathThatNamesNoFile) {
  test::ScratchFolder dir;
  // The last path exists but is a folder, which counts as no file; the old size must be cleared.
  for (const std::string& path : {std::string(), dir / "missing.ogg", dir.path()}) {
    SCOPED_TRACE("path '" + path + "'");
    DeviceLayout layout;
    layout.currentFileSize = 1234;
    EXPECT_EQ(0, CountSectors(path, layout));
    EXPECT_EQ(0, layout.currentFileSize);
  }
}

}  // namespace
}  // namespace imagegen
