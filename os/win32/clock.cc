/*
 * Converts between the SYSTEMTIME of Windows and the C library's tm, and words a tm as a date or a
 * time in the user's own Windows formats. tm counts years from 1900 and months from 0, SYSTEMTIME
 * from year 0 and month 1, so each direction shifts both; weekdays start at Sunday as 0 in both.
 */
#include "os/clock.h"

#include <time.h>

#include "os/win32/windows_text.h"

namespace imagegen::os {

namespace {

SYSTEMTIME SystemTimeOf(const std::tm& time) {
  SYSTEMTIME moment{};
  moment.wYear = WORD(time.tm_year + 1900);
  moment.wMonth = WORD(time.tm_mon + 1);
  moment.wDayOfWeek = WORD(time.tm_wday);
  moment.wDay = WORD(time.tm_mday);
  moment.wHour = WORD(time.tm_hour);
  moment.wMinute = WORD(time.tm_min);
  moment.wSecond = WORD(time.tm_sec);
  return moment;
}

}  // namespace

std::tm LocalTimeNow() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  std::tm result{};
  result.tm_year = now.wYear - 1900;
  result.tm_mon = now.wMonth - 1;
  result.tm_mday = now.wDay;
  result.tm_wday = now.wDayOfWeek;
  result.tm_hour = now.wHour;
  result.tm_min = now.wMinute;
  result.tm_sec = now.wSecond;
  // GetLocalTime does not tell whether daylight saving time holds; a negative value marks that as
  // unknown.
  result.tm_isdst = -1;
  return result;
}

std::tm UtcTime(int64_t secondsSinceEpoch) {
  const __time64_t moment = secondsSinceEpoch;
  std::tm result{};
  ::_gmtime64_s(&result, &moment);
  return result;
}

// Windows keeps the user's date and time formats in its own settings, which the C library's
// locale does not follow.
std::string ShortDateText(const std::tm& time) {
  const SYSTEMTIME moment = SystemTimeOf(time);
  wchar_t text[128];
  const int length = ::GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &moment, nullptr,
                                       text, 128, nullptr);
  // The returned length includes the ending zero, which is cut off here; 0 means failure and gives
  // an empty text.
  return length > 0 ? Utf8(std::wstring_view(text, size_t(length - 1))) : std::string();
}

std::string LongTimeText(const std::tm& time) {
  const SYSTEMTIME moment = SystemTimeOf(time);
  wchar_t text[128];
  const int length = ::GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &moment, nullptr, text, 128);
  return length > 0 ? Utf8(std::wstring_view(text, size_t(length - 1))) : std::string();
}

}  // namespace imagegen::os
