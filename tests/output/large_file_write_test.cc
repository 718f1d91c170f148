// Files large enough to be copied inside the kernel rather than through the output buffer: the
// same bytes must land in the image, with the last sector filled up with 0xFF, and a file that
// shrinks during the copy must still stop the write.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/errors.h"
#include "output/image_writer.h"
#include "test_support.h"

namespace imagegen {
namespace {

using Bytes = std::vector<uint8_t>;

// A 64 MBytes SPI device with 8 KBytes blocks: volume at sector 32, FAT sectors 33-1056, the
// root directory at 1057 and the first file at 1058.
class LargeFileWriteTest : public testing::Test {
 public:
  LargeFileWriteTest() {
    settings = test::SmallSpiDevice();
    settings.sizeIndex = 17;
    RecalcLayout(settings, list, layout);
  }
  void Add(const std::string& path) { ASSERT_TRUE(AddFileToImage(path, list, layout)) << path; }

  test::ScratchFolder dir;
  std::string imagePath = dir / "out.img";
  DeviceSettings settings;
  DeviceLayout layout;
  ImageList list;
  test::FixedClock clock{2026, 12, 16, 1, 2, 3};
};

TEST_F(LargeFileWriteTest, LargeFilesLandByteForByteBetweenSmallOnes) {
  const struct {
    const char* name;
    int64_t bytes;
    int64_t firstSector;
  } files[] = {
      {"big.ogg", 1048576 + 77, 1058},  // 2,049 sectors, the last holding 77 bytes
      {"tiny.ogg", 1000, 3107},         // through the buffer, between two kernel copies
      {"mid.ogg", 300000, 3109},        // 586 sectors, the last holding 480 bytes
      {"exact.ogg", 524288, 3695},      // 1,024 whole sectors, no fill
  };
  unsigned seed = 1;
  for (const auto& f : files) Add(test::WriteFileOfSize(dir / f.name, f.bytes, seed++));
  test::RecordingProgress hooks;
  WriteImage({imagePath, settings, list, hooks}, clock);

  const Bytes image = test::ReadFileBytes(imagePath);
  ASSERT_EQ(size_t(4719) * 512, image.size());
  for (const auto& f : files) {
    SCOPED_TRACE(f.name);
    const Bytes data = test::ReadFileBytes(dir / f.name);
    const size_t start = size_t(f.firstSector) * 512;
    const size_t end = start + (data.size() + 511) / 512 * 512;
    ASSERT_LE(end, image.size());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), image.begin() + start));
    EXPECT_TRUE(std::all_of(image.begin() + start + data.size(), image.begin() + end,
                            [](uint8_t b) { return b == 0xFF; }));
  }
  EXPECT_EQ(hooks.bytesTotal, hooks.bytesDone);
}

TEST_F(LargeFileWriteTest, FileThatShrinksDuringTheCopyStopsTheWrite) {
  const std::string path = test::WriteSparseFile(dir / "long.ogg", 40 << 20);
  Add(path);
  // The copy goes in pieces of a few MiB with progress between them; the file loses its second
  // half after the first piece.
  struct ShrinkingHooks : test::RecordingProgress {
    std::string path;
    bool shrunk = false;
    void Progress(ProgressPhase phase, int64_t done, int64_t total) override {
      RecordingProgress::Progress(phase, done, total);
      if (!shrunk && done > (1 << 20)) std::filesystem::resize_file(path, 20 << 20);
      shrunk = shrunk || done > (1 << 20);
    }
  } hooks;
  hooks.path = path;
  try {
    WriteImage({imagePath, settings, list, hooks}, clock);
    ADD_FAILURE() << "the write went on";
  } catch (const FileError& e) {
    EXPECT_STREQ(("Read beyond end of file: " + path).c_str(), e.what());
  }
  EXPECT_TRUE(hooks.shrunk);
  EXPECT_FALSE(test::PathExists(imagePath));  // nothing that looks finished
  EXPECT_FALSE(test::PathExists(TemporaryPath(imagePath)));
}

}  // namespace
}  // namespace imagegen
