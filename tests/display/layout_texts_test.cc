/*
 * Checks the exact wording and rounding of the display's texts from plain numbers, without
 * controls or a layout. The text functions are given their separator or sectors directly. Only the
 * separator test depends on the process-wide numeric locale, which it changes and then puts back.
 */
#include "ui/display/layout_texts.h"

#include <gtest/gtest.h>

#include <clocale>

namespace imagegen {
namespace {

TEST(FreeSpaceTextTest, ShowsSectorsAndMegabytesWithTheGivenSeparator) {
  struct Case {
    int32_t freeSectors;
    const char* separator;
    const char* expected;
  };
  // A megabyte is 2048 sectors: 1039870 / 2048 is about 507.749 and shows as 507.75, while -34 /
  // 2048 is about -0.017 and shows as -0.02.
  const Case cases[] = {
      {1039870, ".", "Free Space: 1039870 sectors (507.75 MB)"},
      {1039870, ",", "Free Space: 1039870 sectors (507,75 MB)"},
      {1037822, ".", "Free Space: 1037822 sectors (506.75 MB)"},
      {1037822, ",", "Free Space: 1037822 sectors (506,75 MB)"},
      {32478, ".", "Free Space: 32478 sectors (15.86 MB)"},
      {-34, ".", "Free Space: -34 sectors (-0.02 MB)"},
      {-34, ",", "Free Space: -34 sectors (-0,02 MB)"},
      {0, ".", "Free Space: 0 sectors (0.00 MB)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FreeSpaceText(c.freeSectors, c.separator), c.expected)
        << c.freeSectors << " with '" << c.separator << "'";
  }
}

TEST(FatRangeTextTest, NamesFirstAndLastUsedSectorWithTheirByteAddresses) {
  struct Case {
    int32_t diskStartSector;
    int32_t nextFreeSector;
    const char* expected;
  };
  // The second number is the first sector not used, so 8706 shows as 8705, whose address is 8705 x
  // 512 = 0x00440200.
  const Case cases[] = {
      {512, 8706,
       "FAT filesystem image is in sectors 512...8705 (address 0x00040000...0x00440200)"},
      {512, 10754,
       "FAT filesystem image is in sectors 512...10753 (address 0x00040000...0x00540200)"},
      {32, 290, "FAT filesystem image is in sectors 32...289 (address 0x00004000...0x00024200)"},
      {0, 8194, "FAT filesystem image is in sectors 0...8193 (address 0x00000000...0x00400200)"},
      // A forced start far beyond the device: the address wraps modulo 2^32, a negative sector
      // shows as its unsigned product.
      {8388608, 8388610,
       "FAT filesystem image is in sectors 8388608...8388609 (address 0x00000000...0x00000200)"},
      {-1, 0, "FAT filesystem image is in sectors -1...-1 (address 0xFFFFFE00...0xFFFFFE00)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FatRangeText(c.diskStartSector, c.nextFreeSector), c.expected);
  }
}

TEST(FigureTextTest, DecimalWithoutGroupingAndWithMinus) {
  EXPECT_EQ(FigureText(1048576), "1048576");
  EXPECT_EQ(FigureText(0), "0");
  EXPECT_EQ(FigureText(-5), "-5");
}

TEST(LocaleDecimalSeparatorTest, FollowsTheNumericLocale) {
  // Copied into a string because later setlocale calls may overwrite the text behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(LocaleDecimalSeparator(), ".");
  // setlocale returns null and leaves the locale unchanged when the name is not installed.
  const bool haveCommaLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  if (haveCommaLocale) {
    EXPECT_EQ(LocaleDecimalSeparator(), ",");
  }
  std::setlocale(LC_NUMERIC, saved.c_str());
  // Skipping returns from the test, so it has to come after the saved locale is restored.
  if (!haveCommaLocale) GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
}

}  // namespace
}  // namespace imagegen
