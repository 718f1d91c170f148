/*
 * Checks the text report that WriteImage leaves beside an image, and the time stamps in it. The
 * fixture holds settings, layout and file list: Recalc brings the layout up to date, Add puts a
 * real file on disk and in the list, and Write builds player.img and reads its report back. Tests
 * compare the whole text or single lines by index. Tests that add files call Recalc first, because
 * AddFileToImage works with the fixture's layout, while WriteImage is not given it. Fixed clocks
 * keep the stamps predictable.
 */
#include "output/build_report.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "model/image_list.h"
#include "os/clock.h"
#include "output/image_writer.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::RecordingProgress;

// Gives the moments in turn: the opening line takes the first, the closing line the second.
class SequenceClock : public ReportClock {
 public:
  // Any call after the second gets the second moment again, so a report that read the clock more
  // often would still pass.
  SequenceClock(test::FixedClock first, test::FixedClock second) : first_(first), second_(second) {}
  std::tm Now() const override { return calls_++ == 0 ? first_.Now() : second_.Now(); }

 private:
  test::FixedClock first_, second_;
  // Mutable because Now() is const in the interface, yet has to count its calls.
  mutable int calls_ = 0;
};

// An empty line is kept as an empty string, and text after the last line end is marked rather than
// dropped: "a\r\nb" gives "a" and "(unterminated) b". A missing final line end therefore fails a
// comparison.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start != text.size()) lines.push_back("(unterminated) " + text.substr(start));
  return lines;
}

// Reports are written in a scratch directory that is also the current one, so that the
// default boot file name and relative image paths resolve there. Dates in the C locale's
// short form (month/day/year) and long time.
class BuildReportTest : public testing::Test {
 protected:
  // The locale belongs to the whole process, so it is set before each test rather than trusted to
  // be what an earlier one left.
  void SetUp() override { std::setlocale(LC_TIME, "C"); }
  // A time stamp of 16 December 2026 as the report writes it; FormatTimestamp's own tests pin
  // its form, which on Windows is the user's.
  static std::string At(int hour, int minute, int second) {
    // Goes through the same function as the report, so these tests show which moment is printed,
    // not how it is written.
    return FormatTimestamp(test::FixedClock(2026, 12, 16, hour, minute, second).Now());
  }

  // Returns the full path because the report prints it after the short name. A refused file fails
  // the test but does not stop it.
  std::string Add(const std::string& name, int64_t bytes = 100) {
    const std::string path = test::WriteFileOfSize(dir / name, bytes);
    RecordingProgress hooks;
    EXPECT_TRUE(AddFileToImage(path, list, layout));
    return path;
  }
  // The image name is relative and lands in the scratch folder, with the report's name made by
  // appending to it.
  std::string Write(const ReportClock& clock) {
    RecordingProgress hooks;
    WriteImage({"player.img", settings, list, hooks}, clock);
    return test::ReadFileText("player.img.report.txt");
  }
  // One moment for both stamps, so the opening and closing lines show the same time.
  std::string Write() { return Write(test::FixedClock(2026, 12, 16, 1, 2, 3)); }
  // Has to follow a change of settings that the next Add should see.
  void Recalc() {
    RecordingProgress hooks;
    RecalcLayout(settings, list, layout);
  }

  // Must stay declared before inDir, which is built from its path. Members are destroyed in
  // reverse order, so inDir also goes before the folder does.
  test::ScratchFolder dir;
  test::ScopedCurrentDirectory inDir{dir.path()};
  DeviceSettings settings;
  DeviceLayout layout;
  ImageList list;
};

// The sector lines build on each other: 512 + 1 = 513 for the FAT, + 8,192 = 8,705 for the root, +
// 1 = 8,706 for the data. A short name is the first five letters in capitals and the place in the
// list in three digits, so track01.ogg becomes TRACK001.OGG.
TEST_F(BuildReportTest, DefaultsWithTwoFiles) {
  Recalc();
  const std::string track = Add("track01.ogg");
  const std::string intro = Add("intro.ogg");
  const std::string expected = "Starting KT5428 Image Creation at " + At(1, 2, 3) +
                               "\r\n"
                               "Creating image player.img\r\n"
                               "Nominal Size: 512 MBytes\r\n"
                               "Erasable Block Size: 128 KBytes\r\n"
                               "Page Size: Large Page (2 K)\r\n"
                               "Bus access time (ns): 70\r\n"
                               "Firmware: myplayercode.img\r\n"
                               "Nand type: 3\r\n"
                               "Disk Start Sector: 512\r\n"
                               "FAT Start Sector: 513\r\n"
                               "FAT Sectors: 8192\r\n"
                               "Root Start Sector: 8705\r\n"
                               "Root Sectors: 1\r\n"
                               "Data Start Sector: 8706\r\n"
                               "\r\n"
                               "Files:\r\n"
                               "TRACK001.OGG : " +
                               track +
                               "\r\n"
                               "INTRO002.OGG : " +
                               intro +
                               "\r\n"
                               "Creation finished at " +
                               At(1, 2, 4) + "\r\n";
  // The moments lie one second apart, so a report that used the opening time twice would fail.
  EXPECT_EQ(expected, Write(SequenceClock({2026, 12, 16, 1, 2, 3}, {2026, 12, 16, 1, 2, 4})));
}

// The same sums from a start at 32: 33, then 33 + 256 = 289, then 290. Without files the closing
// line comes straight after "Files:", and the NAND type is printed although the device is SPI.
TEST_F(BuildReportTest, SpiPresetWithAnEmptyList) {
  ApplySpiPlayerPreset(settings);
  settings.bootChoice = BootChoice::bootRP_SPI;
  const std::vector<std::string> expected = {
      "Starting KT5428 Image Creation at " + At(1, 2, 3),
      "Creating image player.img",
      "Nominal Size: 16 MBytes",
      "Erasable Block Size: 4 KBytes",
      "Page Size: Small Page (512 B)",
      "Bus access time (ns): 70",
      "Nand type: 0",
      "Disk Start Sector: 32",
      "FAT Start Sector: 33",
      "FAT Sectors: 256",
      "Root Start Sector: 289",
      "Root Sectors: 1",
      "Data Start Sector: 290",
      "",
      "Files:",
      "Creation finished at " + At(1, 2, 3),
  };
  EXPECT_EQ(expected, SplitLines(Write()));
}

TEST_F(BuildReportTest, FirmwareLineOnlyForACustomBootFile) {
  const struct {
    BootChoice choice;
    bool firmwareLine;
  } cases[] = {{BootChoice::bootFile, true},
               {BootChoice::emptyBoot, false},
               {BootChoice::bootRP_SPI, false},
               {BootChoice::bootRP_NAND, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "boot choice " << int(c.choice));
    settings.bootChoice = c.choice;
    // Set for every choice, so the line is missing because of the choice and not for want of a
    // name. No such file is created: the report names it all the same.
    settings.bootFileName = "code dir/boot.bin";
    const std::vector<std::string> lines = SplitLines(Write());
    ASSERT_GT(lines.size(), 7u);
    EXPECT_EQ(c.firmwareLine ? "Firmware: code dir/boot.bin" : "Nand type: 3", lines[6]);
  }
}

// The text is printed as typed, not as a number. It has to be an SPI device, since on NAND the
// same text can't be converted and the write would throw.
TEST_F(BuildReportTest, SpiKeepsNandTypeAndTheAccessTimeTextVerbatim) {
  ApplySpiPlayerPreset(settings);
  settings.bootChoice = BootChoice::emptyBoot;
  settings.accessTimeText = "fast";
  const std::vector<std::string> lines = SplitLines(Write());
  ASSERT_GT(lines.size(), 7u);
  EXPECT_EQ("Bus access time (ns): fast", lines[5]);
  EXPECT_EQ("Nand type: 0", lines[6]);
}

// A 512-byte sector has room for 16 directory entries of 32 bytes, but one of them is not
// available to files: 15 files fit in one root sector and the 16th opens a second, moving the data
// from 290 to 291. The files are empty, so their content plays no part.
TEST_F(BuildReportTest, SixteenFilesMoveTheDataStartByOneRootSector) {
  ApplySpiPlayerPreset(settings);
  settings.bootChoice = BootChoice::emptyBoot;
  Recalc();
  for (int i = 0; i < 15; ++i) Add("file" + std::to_string(i) + ".ogg", 0);
  std::vector<std::string> lines = SplitLines(Write());
  EXPECT_EQ("Root Sectors: 1", lines[11]);
  EXPECT_EQ("Data Start Sector: 290", lines[12]);
  Add("file15.ogg", 0);
  lines = SplitLines(Write());
  EXPECT_EQ("Root Sectors: 2", lines[11]);
  EXPECT_EQ("Data Start Sector: 291", lines[12]);
  ASSERT_EQ(15u + 16 + 1, lines.size());  // no firmware line without a boot file
  EXPECT_EQ("FILE1016.OGG : " + (dir / "file15.ogg"), lines[30]);
}

// The forced start replaces the 512 these settings give otherwise, and the FAT start moves along
// with it.
TEST_F(BuildReportTest, ForcedStartShowsInTheSectorLines) {
  settings.bootChoice = BootChoice::emptyBoot;
  settings.forceStart = true;
  settings.forcedStartText = "40";
  const std::vector<std::string> lines = SplitLines(Write());
  EXPECT_EQ("Disk Start Sector: 40", lines[7]);
  EXPECT_EQ("FAT Start Sector: 41", lines[8]);
}

TEST_F(BuildReportTest, NameWithoutExtensionKeepsItsNulBytes) {
  settings.bootChoice = BootChoice::emptyBoot;
  Recalc();
  Add("a.ogg");
  Add("b.ogg");
  const std::string readme = Add("README");
  const std::vector<std::string> lines = SplitLines(Write());
  ASSERT_EQ(15u + 3 + 1, lines.size());
  // The length is given because the constructor would otherwise stop at the first NUL: 8
  // characters of name, the dot, 3 NULs and " : " make 15, the same width as a name with an
  // extension. The third file is at 15 + 2 = 17.
  EXPECT_EQ(std::string("READM003.\0\0\0 : ", 15) + readme, lines[17]);
}

// The opening stamp falls on midnight and the closing one a second later, so both forms of the
// stamp occur in one report.
TEST_F(BuildReportTest, MidnightGivesTheDateAlone) {
  settings.bootChoice = BootChoice::emptyBoot;
  const std::vector<std::string> lines =
      SplitLines(Write(SequenceClock({2026, 12, 16, 0, 0, 0}, {2026, 12, 16, 0, 0, 1})));
  EXPECT_EQ("Starting KT5428 Image Creation at " + At(0, 0, 0), lines.front());
  EXPECT_EQ("Creation finished at " + At(0, 0, 1), lines.back());
}

// Looks from both sides, from each line feed back and from each return ahead, so neither can stand
// alone. The tests on i come first to keep the index inside the text.
TEST_F(BuildReportTest, EveryLineEndsWithCarriageReturnAndLineFeed) {
  Recalc();
  Add("a.ogg");
  const std::string text = Write();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ("\r\n", text.substr(text.size() - 2));
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare line feed at " << i;
    }
    if (text[i] == '\r') {
      ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare return at " << i;
    }
  }
}

TEST_F(BuildReportTest, SecondWriteReplacesTheReport) {
  settings.bootChoice = BootChoice::emptyBoot;
  Recalc();
  Add("a.ogg");
  Add("b.ogg");
  const std::string first = Write();
  list.Clear();
  const std::string second = Write();
  // Each file line is 15 characters of short name and colon, the path and 2 for the line end. Both
  // paths have the same length and the clock is fixed, so two such lines are the whole difference.
  EXPECT_EQ(first.size() - 2 * (15 + (dir / "a.ogg").size() + 2), second.size());
  EXPECT_EQ(0u, second.find("Starting KT5428 Image Creation at "));
  // First and last match are the same place, so the old report was not kept in front of the new
  // one or behind it.
  EXPECT_EQ(second.find("Starting"), second.rfind("Starting"));
}

TEST(FormatTimestamp, ShortDateAndLongTimeUnlessMidnight) {
#ifdef _WIN32
  // Windows formats them as the user has set, whatever the C library's locale.
  const std::tm moment = test::FixedClock(2026, 12, 16, 1, 2, 3).Now();
  EXPECT_EQ(os::ShortDateText(moment) + " " + os::LongTimeText(moment), FormatTimestamp(moment));
  EXPECT_NE(std::string::npos, os::ShortDateText(moment).find("16")) << os::ShortDateText(moment);
  // Looks for minutes and seconds only, as the hour may be written in different ways by the user's
  // settings.
  EXPECT_NE(std::string::npos, os::LongTimeText(moment).find("02:03")) << os::LongTimeText(moment);
  const std::tm midnight = test::FixedClock(2027, 1, 5, 0, 0, 0).Now();
  EXPECT_EQ(os::ShortDateText(midnight), FormatTimestamp(midnight));
  return;
#endif
  // Needed here as well, since this test does not use the fixture that sets the locale.
  std::setlocale(LC_TIME, "C");
  EXPECT_EQ("12/16/26 01:02:03", FormatTimestamp(test::FixedClock(2026, 12, 16, 1, 2, 3).Now()));
  EXPECT_EQ("12/16/26 12:00:00", FormatTimestamp(test::FixedClock(2026, 12, 16, 12, 0, 0).Now()));
  // One second past midnight already shows the time, and so does noon; the time is left out at
  // exactly 00:00:00.
  EXPECT_EQ("12/16/26 00:00:01", FormatTimestamp(test::FixedClock(2026, 12, 16, 0, 0, 1).Now()));
  EXPECT_EQ("01/05/27", FormatTimestamp(test::FixedClock(2027, 1, 5, 0, 0, 0).Now()));
}

// SOURCE_DATE_EPOCH pins the report's time, so that the same inputs give the same report.
TEST(SystemClock, TakesAPinnedMomentFromTheEnvironment) {
  const char* previous = std::getenv("SOURCE_DATE_EPOCH");
  // Copied because the pointer from getenv may no longer hold once the variable is changed. After
  // that, previous serves only to tell whether there was a value to put back.
  const std::string saved = previous ? previous : "";
  test::SetEnvironment("SOURCE_DATE_EPOCH", "86401");  // 1970-01-02 00:00:01 UTC
  const std::tm now = SystemClock().Now();
  test::SetEnvironment("SOURCE_DATE_EPOCH", previous ? saved.c_str() : nullptr);
  // tm_year counts from 1900 and tm_mon from 0. 86,401 seconds are one day and one second, so the
  // date and the second both differ from the epoch's, and hour 0 shows that the moment is taken as
  // UTC.
  EXPECT_EQ(70, now.tm_year);
  EXPECT_EQ(0, now.tm_mon);
  EXPECT_EQ(2, now.tm_mday);
  EXPECT_EQ(0, now.tm_hour);
  EXPECT_EQ(1, now.tm_sec);
}

}  // namespace
}  // namespace imagegen
