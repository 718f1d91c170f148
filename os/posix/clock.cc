#include "os/clock.h"

#include <time.h>

namespace imagegen::os {

namespace {

std::string Formatted(const char* format, const std::tm& time) {
  char text[128];
  const size_t length = std::strftime(text, sizeof text, format, &time);
  return std::string(text, length);
}

}  // namespace

std::tm LocalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm result{};
  ::localtime_r(&now, &result);
  return result;
}

std::tm UtcTime(int64_t secondsSinceEpoch) {
  const std::time_t moment = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm result{};
  ::gmtime_r(&moment, &result);
  return result;
}

// The C library formats for the locale that the program set from the user's environment.
std::string ShortDateText(const std::tm& time) { return Formatted("%x", time); }
std::string LongTimeText(const std::tm& time) { return Formatted("%X", time); }

}  // namespace imagegen::os
