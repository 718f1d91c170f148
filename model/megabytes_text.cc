#include "model/megabytes_text.h"

#include <cassert>
#include <cstdlib>

namespace imagegen {

std::string MegabytesText(int64_t sectors, int decimals, std::string_view decimalSeparator) {
  assert(decimals >= 0 && decimals <= 6);
  int64_t scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  // Whole units of the last decimal in integers, so that no binary fraction can tip a half
  // either way.
  const int64_t magnitude = std::llabs(sectors);
  const int64_t units = (magnitude * scale + 1024) / 2048;
  std::string text = sectors < 0 ? "-" : "";
  text += std::to_string(units / scale);
  if (decimals == 0) return text;
  text += decimalSeparator;
  const std::string fraction = std::to_string(units % scale);
  text.append(size_t(decimals) - fraction.size(), '0');
  return text + fraction;
}

}  // namespace imagegen
