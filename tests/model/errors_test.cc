#include "model/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include "os/win32/windows_text.h"
#endif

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
#ifdef EDQUOT  // a full quota, which Windows does not have
      {EDQUOT, "Disk full"},
#endif
      {EFBIG, "Disk full"},
      {EIO, "File input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shortText);
    try {
      ThrowFileError("/x/y.img", c.errorNumber);
    } catch (const FileError& e) {
      EXPECT_EQ(c.shortText, e.message());
      EXPECT_EQ("/x/y.img", e.path());
      EXPECT_EQ(std::error_code(c.errorNumber, std::generic_category()), e.code());
      EXPECT_EQ(std::string(c.shortText) + ": /x/y.img (" + std::strerror(c.errorNumber) + ")",
                e.what());
    }
  }
}

#ifdef _WIN32
// Windows' own codes reach the user as the same short texts, with Windows' own reason.
TEST(FileError, WindowsCodesGiveTheSameShortTexts) {
  const struct {
    DWORD code;
    const char* shortText;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, "File not found"},
      {ERROR_PATH_NOT_FOUND, "File not found"},
      {ERROR_ACCESS_DENIED, "File access denied"},
      {ERROR_SHARING_VIOLATION, "File access denied"},
      {ERROR_DISK_FULL, "Disk full"},
      {ERROR_HANDLE_DISK_FULL, "Disk full"},
      {ERROR_CRC, "File input/output error"},
  };
  for (const auto& c : cases) {
    const FileError error(os::WindowsError(c.code), "C:\\x.img");
    EXPECT_EQ(c.shortText, error.message());
    EXPECT_EQ(0u, std::string(error.what()).find(std::string(c.shortText) + ": C:\\x.img ("))
        << error.what();
  }
}
#endif

TEST(FileError, FoundByTheProgramCarriesNoSystemReason) {
  EXPECT_STREQ("File not found: a.ogg", FileError::NotFound("a.ogg").what());
  EXPECT_EQ(std::errc::no_such_file_or_directory, FileError::NotFound("a.ogg").code());
  EXPECT_STREQ("Read beyond end of file: a.img", FileError::ReadBeyondEnd("a.img").what());
}

TEST(Errors, EachKindSaysWhatItIs) {
  const ConversionError conversion("7x");
  const UserError& asInput = conversion;  // a text that is no number is bad input
  EXPECT_STREQ("'7x' is not a valid integer value", asInput.what());
  EXPECT_STREQ(
      "Internal error: the plan has 3 entries for 4 files. This is a fault of Image Generator, "
      "not of the settings or files; please report it with the steps that led here",
      InternalError("the plan has 3 entries for 4 files").what());
}

}  // namespace
}  // namespace imagegen
