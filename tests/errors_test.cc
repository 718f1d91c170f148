/*
 * Checks the texts and codes that the error types carry. File errors are made in two ways, from a
 * system error number through ThrowFileError and by the program's own named makers, and only the
 * first adds the system's reason to what().
 */
#include "model/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace imagegen {
namespace {

// The short texts the user is shown stay those of the system's error kinds, and the system's
// code and reason travel with them.
TEST(FileError, KeepsTheSystemCodeBehindTheShortText) {
  const struct {
    int errorNumber;
    const char* shortText;
  } cases[] = {
      {ENOENT, "File not found"},
      {ENOTDIR, "File not found"},
      {EACCES, "File access denied"},
      {EPERM, "File access denied"},
      {EROFS, "File access denied"},
      {EISDIR, "File access denied"},
      {ETXTBSY, "File access denied"},
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      {EFBIG, "Disk full"},
      {EIO, "File input/output error"},
  };
  for (const auto& c : cases) {
    // Names the case in a failure message, since the loop shares its checks among all error
    // numbers.
    SCOPED_TRACE(c.shortText);
    try {
      ThrowFileError("/x/y.img", c.errorNumber);
    } catch (const FileError& e) {
      EXPECT_EQ(c.shortText, e.message());
      EXPECT_EQ("/x/y.img", e.path());
      EXPECT_EQ(std::error_code(c.errorNumber, std::generic_category()), e.code());
      // For ENOENT on Linux this reads "File not found: /x/y.img (No such file or directory)".
      EXPECT_EQ(std::string(c.shortText) + ": /x/y.img (" + std::strerror(c.errorNumber) + ")",
                e.what());
    }
  }
}

TEST(FileError, FoundByTheProgramCarriesNoSystemReason) {
  EXPECT_STREQ("File not found: a.ogg", FileError::NotFound("a.ogg").what());
  // The code is still set, so a caller can test for the condition although the text gives no
  // reason in brackets.
  EXPECT_EQ(std::errc::no_such_file_or_directory, FileError::NotFound("a.ogg").code());
  EXPECT_STREQ("Read beyond end of file: a.img", FileError::ReadBeyondEnd("a.img").what());
}

TEST(Errors, EachKindSaysWhatItIs) {
  const ConversionError conversion("7x");
  // Binding to the base type shows that a handler for UserError also takes a ConversionError.
  const UserError& asInput = conversion;  // a text that is no number is bad input
  EXPECT_STREQ("'7x' is not a valid integer value", asInput.what());
  EXPECT_STREQ(
      "Internal error: the plan has 3 entries for 4 files. This is a fault of Image Generator, "
      "not of the settings or files; please report it with the steps that led here",
      InternalError("the plan has 3 entries for 4 files").what());
}

}  // namespace
}  // namespace imagegen
