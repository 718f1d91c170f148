// The reasons behind a failure are the system's own words: strerror's on POSIX, and on Windows
// the sentence Windows has for the code in the user's language.
#include "os/system_error.h"

#include <gtest/gtest.h>

#include <cstring>

#include "cli_runner.h"
#include "test_support.h"

#ifdef _WIN32
#include "os/win32/windows_text.h"
#endif

namespace imagegen::os {
namespace {

const std::errc kConditions[] = {
    std::errc::no_such_file_or_directory, std::errc::not_a_directory,    std::errc::file_exists,
    std::errc::permission_denied,         std::errc::no_space_on_device, std::errc::file_too_large,
    std::errc::filename_too_long,         std::errc::invalid_argument,   std::errc::no_such_device,
};

#ifdef _WIN32
// What Windows itself says for code in the user's language, as it gives it.
std::string WindowsSays(DWORD code) {
  wchar_t text[512];
  const DWORD length =
      ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                       MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, 512, nullptr);
  return Utf8(std::wstring_view(text, length));
}
#endif

TEST(SystemErrorFor, IsTheSystemsOwnCodeWithItsOwnText) {
  for (const std::errc condition : kConditions) {
    const std::error_code code = SystemErrorFor(condition);
    SCOPED_TRACE(code.message());
    EXPECT_EQ(condition, code);  // the program's tests of a failure's kind still hold
#ifdef _WIN32
    ASSERT_STREQ("windows", code.category().name());
    // One sentence for "(reason)": without the line end and the full stop Windows ends it with;
    // a code the system has no text for (wine has none for some) is named by its number.
    const std::string said = WindowsSays(DWORD(code.value()));
    if (said.empty())
      EXPECT_EQ("Windows error " + std::to_string(code.value()), code.message());
    else
      EXPECT_EQ(said, code.message() + ".\r\n");
#else
    EXPECT_EQ(std::strerror(int(condition)), code.message());
#endif
  }
}

#ifdef _WIN32
TEST(SystemErrorFor, WindowsCodesOfThePortableKindsComeBackAsThem) {
  const struct {
    DWORD code;
    std::errc condition;
  } cases[] = {
      {ERROR_FILENAME_EXCED_RANGE, std::errc::filename_too_long},
      {ERROR_INVALID_PARAMETER, std::errc::invalid_argument},
      {ERROR_NOT_READY, std::errc::no_such_device},
      {ERROR_DIRECTORY, std::errc::not_a_directory},
  };
  for (const auto& c : cases) EXPECT_EQ(c.condition, WindowsError(c.code)) << c.code;
}

// A sentence of several lines reads as one line, and a code without a text still says which.
TEST(SystemErrorFor, WindowsTextsReadAsOneLine) {
  for (DWORD code = 1; code < 1300; ++code) {
    const std::string message = WindowsError(code).message();
    EXPECT_EQ(std::string::npos, message.find_first_of("\r\n")) << code;
    EXPECT_FALSE(message.ends_with(".")) << code;
  }
  EXPECT_EQ("Windows error 1234567", WindowsError(1234567).message());
}
#endif

// A failure the command line reports ends with the system's reason.
TEST(SystemErrorFor, CommandLineGivesTheSystemsReason) {
  test::ScratchFolder dir;
  const std::string image = dir / "missing.img";
  const auto run = test::RunImagegenCli("verify " + test::Quoted(image) + " --preset rp_spi");
  EXPECT_EQ(1, run.status);
  const std::string reason = SystemErrorFor(std::errc::no_such_file_or_directory).message();
  EXPECT_NE(std::string::npos, run.output.find("File not found: " + image + " (" + reason + ")"))
      << run.output;
}

}  // namespace
}  // namespace imagegen::os
