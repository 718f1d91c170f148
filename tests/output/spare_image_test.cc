#include "output/spare_image.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/errors.h"
#include "output/image_writer.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::RecordingProgress;
using Bytes = std::vector<uint8_t>;

// Every 512 bytes of the image, then 16 bytes of 0xFF.
Bytes ExpectedSpare(const Bytes& image) {
  Bytes spare;
  for (size_t s = 0; s + 512 <= image.size(); s += 512) {
    spare.insert(spare.end(), image.begin() + s, image.begin() + s + 512);
    spare.insert(spare.end(), 16, 0xFF);
  }
  return spare;
}

class SpareImageTest : public testing::Test {
 protected:
  // The copy of image as a write makes it: the image's bytes come in runs of the image's buffer.
  Bytes Spare(const Bytes& image) {
    SpareImageCopy copy(buffers.spareBuffer.data(), buffers.spareBuffer.size());
    copy.Create(imagePath);
    copy.Preallocate(int64_t(image.size()));
    for (size_t at = 0; at < image.size();) {
      const size_t run = std::min(buffers.imageBuffer.size(), image.size() - at);
      copy.Take(image.data() + at, run);
      at += run;
    }
    copy.Close();
    copy.MoveIntoPlace();
    return test::ReadFileBytes(SparePath(imagePath));
  }

  test::ScratchFolder dir;
  std::string imagePath = dir / "player.img";
  WriteBuffers buffers;
  RecordingProgress hooks;
};

TEST_F(SpareImageTest, FollowsEverySectorWithSixteenBytesOfFF) {
  const struct {
    const char* name;
    size_t sectors;
  } cases[] = {{"empty image", 0},
               {"one sector", 1},
               {"one read buffer", kIoSectors},
               {"past one read buffer", 2 * kIoSectors + 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes image = test::Pattern(int64_t(c.sectors) * 512, unsigned(c.sectors));
    const Bytes spare = Spare(image);
    EXPECT_EQ(c.sectors * 528, spare.size());
    EXPECT_TRUE(ExpectedSpare(image) == spare);
  }
  EXPECT_EQ("player.img_with_spare.img", SparePath("player.img"));
}

// The copy made in the same pass as the image, for the worked example with boot code, and for
// files that take the image's buffer more than once, end inside a sector and are empty.
TEST_F(SpareImageTest, IsMadeWithTheImageFromTheSameBytes) {
  DeviceSettings settings = test::SmallSpiDevice();
  settings.bootChoice = BootChoice::bootFile;
  settings.bootFileName = test::WriteFileOfSize(dir / "code.bin", 700, 1);  // 0xFF after it
  const struct {
    const char* name;
    int sizeIndex;
    std::vector<int64_t> sizes;
    size_t imageBytes;
  } cases[] = {
      {"worked example", settings.sizeIndex, {1000, 512, 1025}, 28672},
      {"past the image's buffer, 8 MBytes",
       14,
       {int64_t(2 * kIoSectors * 512 + 77), 0, 3, 300000},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> sources;
    for (size_t i = 0; i < c.sizes.size(); ++i)
      sources.push_back(test::WriteFileOfSize(dir / (std::to_string(i) + ".ogg"), c.sizes[i], 2));
    hooks = RecordingProgress();
    settings.sizeIndex = c.sizeIndex;
    DeviceLayout layout;
    ImageList list;
    RecalcLayout(settings, list, layout);
    for (const std::string& source : sources) ASSERT_TRUE(AddFileToImage(source, list, layout));
    WriteImageFiles({imagePath, settings, list, hooks}, test::FixedClock(2026, 1, 1, 1, 1, 1));
    const Bytes image = test::ReadFileBytes(imagePath);
    if (c.imageBytes > 0) {
      ASSERT_EQ(c.imageBytes, image.size());
    }
    const Bytes spare = test::ReadFileBytes(SparePath(imagePath));
    ASSERT_EQ(image.size() / 512 * 528, spare.size());
    // Sector 2 of the boot area is all 0xFF in the image: 528 bytes of 0xFF in the copy.
    EXPECT_TRUE(std::all_of(spare.begin() + 2 * 528, spare.begin() + 3 * 528,
                            [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(ExpectedSpare(image) == spare);
    EXPECT_FALSE(test::PathExists(TemporaryPath(SparePath(imagePath))));
    EXPECT_EQ(ui::kSpareCreationTitle, hooks.titles.back());
    EXPECT_EQ(ui::kSpareProgressText, hooks.progressTexts.back());
  }
}

// Runs of the image's bytes may split a sector; the copy joins its two parts.
TEST_F(SpareImageTest, JoinsSectorsSplitBetweenRuns) {
  const Bytes image = test::Pattern(7 * 512, 6);
  SpareImageCopy copy(buffers.spareBuffer.data(), 3 * 528);  // fills its buffer more than once
  copy.Create(imagePath);
  size_t at = 0;
  for (size_t run : {100, 700, 0, 412, 1, 1535, 836}) {
    copy.Take(image.data() + at, run);
    at += run;
  }
  ASSERT_EQ(image.size(), at);
  copy.Close();
  copy.MoveIntoPlace();
  EXPECT_TRUE(ExpectedSpare(image) == test::ReadFileBytes(SparePath(imagePath)));
}

TEST_F(SpareImageTest, ReplacesAnExistingLongerCopy) {
  test::WriteFileOfSize(SparePath(imagePath), 100000, 3);
  const Bytes image = test::Pattern(3 * 512, 4);
  EXPECT_TRUE(ExpectedSpare(image) == Spare(image));
}

TEST_F(SpareImageTest, ImageEndingInsideASectorLeavesNoCopy) {
  SpareImageCopy copy(buffers.spareBuffer.data(), buffers.spareBuffer.size());
  copy.Create(imagePath);
  copy.Take(test::Pattern(700, 5).data(), 700);
  try {
    copy.Close();
    ADD_FAILURE() << "copied";
  } catch (const FileError& e) {
    EXPECT_EQ("Read beyond end of file", e.message());
    EXPECT_EQ(imagePath, e.path());
  }
  EXPECT_FALSE(test::PathExists(SparePath(imagePath)));
  EXPECT_FALSE(test::PathExists(TemporaryPath(SparePath(imagePath))));
}

}  // namespace
}  // namespace imagegen
