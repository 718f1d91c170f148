// The time of day, and dates and times in the user's own formats.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace imagegen::os {

std::tm LocalTimeNow();
std::tm UtcTime(int64_t secondsSinceEpoch);
// The user's short date and long time, as the system formats them for the user's locale.
std::string ShortDateText(const std::tm& time);
std::string LongTimeText(const std::tm& time);

}  // namespace imagegen::os
