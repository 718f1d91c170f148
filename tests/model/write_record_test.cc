// The note in a write's lock file, read back as the next write reads it: only a whole note of
// plain names in the image's folder counts; anything else clears nothing away.
#include "model/write_record.h"

#include <gtest/gtest.h>

namespace imagegen {
namespace {

// Writer and reader have to agree on the format: one start line with the process number, then one
// line for each temporary name. The names come back in the order they were noted.
TEST(WriteRecord, ReadsBackWhatAWriteNotes) {
  const std::string text = WriteRecordStart(4242) + WriteRecordLine("p.img.report.txt.partial") +
                           WriteRecordLine("p.img.1.partial");
  const auto record = ReadWriteRecord(text);
  ASSERT_TRUE(record);
  EXPECT_EQ(4242u, record->process);
  EXPECT_EQ((std::vector<std::string>{"p.img.report.txt.partial", "p.img.1.partial"}),
            record->temporaryNames);
  // A name that would break its line is never noted.
  EXPECT_EQ("", WriteRecordLine("a\nb.partial"));
}

TEST(WriteRecord, TakesOnlyWholeNotesOfPlainNames) {
  // The line end belongs to the start: the same text without it is a note cut short and gives
  // nothing.
  const std::string start = "imagegen write, process 7\r\n";
  // A last line without its line end is dropped and the whole lines before it still count, but one
  // whole line that is unknown or holds a bad name voids the entire note. The number past 64 bits
  // is 2 to the power of 64, one more than the largest that fits.
  const struct {
    const char* name;
    std::string text;
    std::optional<std::vector<std::string>> names;  // nothing: no note
  } cases[] = {
      {"an empty lock file", "", std::nullopt},
      {"the start cut short", "imagegen write, process 7", std::nullopt},
      {"the start alone", start, std::vector<std::string>{}},
      {"a name cut short by the kill", start + "temporary a.img.partial\r\ntemporary a.im",
       std::vector<std::string>{"a.img.partial"}},
      {"line feeds alone", "imagegen write, process 7\ntemporary a.partial\n",
       std::vector<std::string>{"a.partial"}},
      {"no number", "imagegen write, process \r\n", std::nullopt},
      {"a leading zero", "imagegen write, process 07\r\n", std::nullopt},
      {"a sign", "imagegen write, process +7\r\n", std::nullopt},
      {"past 64 bits", "imagegen write, process 18446744073709551616\r\n", std::nullopt},
      {"something after the number", "imagegen write, process 7x\r\n", std::nullopt},
      {"another first line", "something else\r\n" + start, std::nullopt},
      {"an unknown line", start + "remove everything\r\n", std::nullopt},
      {"a name in another folder", start + "temporary ../a.partial\r\n", std::nullopt},
      {"a name with a backslash", start + "temporary sub\\a.partial\r\n", std::nullopt},
      {"the folder itself", start + "temporary ..\r\n", std::nullopt},
      {"an empty name", start + "temporary \r\n", std::nullopt},
      {"a NUL in a name", start + std::string("temporary a\0b\r\n", 16), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto record = ReadWriteRecord(c.text);
    // Ends the test when one side has names and the other has none, so c.names may be dereferenced
    // below whenever there is a record.
    ASSERT_EQ(c.names.has_value(), record.has_value()) << c.name;
    if (record) {
      EXPECT_EQ(*c.names, record->temporaryNames) << c.name;
    }
  }
  std::string many = start;
  // Each of the 65 lines is well formed and names a plain file, so their number is the one reason
  // left to refuse the note.
  for (int i = 0; i < 65; ++i) many += "temporary a." + std::to_string(i) + ".partial\r\n";
  EXPECT_FALSE(ReadWriteRecord(many)) << "more names than any write makes";
}

}  // namespace
}  // namespace imagegen
