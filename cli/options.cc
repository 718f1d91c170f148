/*
 * Turns command-line words into values. ArgumentReader walks the words with one cursor, and the
 * functions after it turn an option's value into device settings or a number within limits. A
 * command loops until done(), offers the next word to TakeDeviceOption and, on false, takes it
 * itself. Take holds back a value attached with "=" until TakeValue collects it; if nothing does,
 * the next Peek refuses it. Words that cannot be understood end in UsageError.
 */
#include "cli/options.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "cli/printing.h"
#include "model/errors.h"
#include "model/integer_text.h"

namespace imagegen::cli {

const char* const kDeviceOptionsHelp =
    "Device options (defaults as the window starts):\n"
    "  --memory nand|spi        memory kind (nand); spi has small pages only\n"
    "  --size SIZE              nominal size: \"512 MBytes\" or 512M, 1G, 16K, 512B (512M)\n"
    "  --block SIZE             erasable block size: \"128 KBytes\" or 128K, 1M (128K)\n"
    "  --page small|large       page size (large)\n"
    "  --start-sector TEXT      force the volume to start at this sector (decimal, $hex, 0xhex)\n"
    "  --access-time TEXT       bus access time in ns for the NAND boot header (70)\n"
    "  --boot empty|rp_spi|rp_nand|FILE\n"
    "                           boot code: none, a built-in player, or a file (myplayercode.img)\n"
    "  --preset rp_spi          the built-in SPI player's device: SPI, 16M, 4K blocks, rp_spi\n"
    "  --firmware DIR           the folder with the players' firmware, rp_spi.img and\n"
    "                           rp_nand.img (else the folder chosen in the window, then the\n"
    "                           installation's folder)\n";

void PrintError(const std::string& sentence) {
  std::fflush(stdout);  // after the lines before it, wherever both streams go
  PrintToErrorStream("%s%s\n", kErrorPrefix, sentence.c_str());
}

size_t ArgumentReader::ValueSplit() const {
  const std::string& word = args_[next_];
  if (optionsEnded_ || !word.starts_with("--")) return std::string::npos;
  const size_t split = word.find('=');
  // "--size=16M" splits at 6. An "=" at 2 has no name before it, so "--=x" stays whole; npos is
  // above 2 too and passes through.
  return split > 2 ? split : std::string::npos;
}

std::string ArgumentReader::Peek() const {
  // A value still held here belongs to an option whose taker never asked for it. done() stays
  // false meanwhile, so a loop gets here even after the last word. Call this only while done() is
  // false, since the next word is read unchecked.
  if (attachedValue_)
    throw UsageError(attachedTo_ + " takes no value; leave out '=" + *attachedValue_ + "'");
  return args_[next_].substr(0, ValueSplit());
}

std::string ArgumentReader::Take() {
  const std::string word = Peek();
  // Must come before optionsEnded_ and next_ change, as ValueSplit reads both.
  const size_t split = ValueSplit();
  if (split != std::string::npos) {
    attachedValue_ = args_[next_].substr(split + 1);
    attachedTo_ = word;
  }
  if (word == "--") optionsEnded_ = true;
  ++next_;
  return word;
}

std::string ArgumentReader::TakeValue(const std::string& option) {
  if (attachedValue_) {
    std::string value = std::move(*attachedValue_);
    // A moved-from optional still counts as filled, so without the reset the next Peek would
    // refuse a value already used.
    attachedValue_.reset();
    return value;
  }
  // A value is taken whole, whatever it begins with: "-o --odd=name" names a file.
  if (done()) throw UsageError(option + " needs a value");
  return args_[next_++];
}

bool TakeDeviceOption(ArgumentReader& args, DeviceOptions& options) {
  const std::string& word = args.Peek();
  const std::optional<DeviceOption> option =
      word.starts_with("--") ? FindDeviceOption(std::string_view(word).substr(2)) : std::nullopt;
  // Nothing has been taken yet, so the caller can still read the word itself.
  if (!option) return false;
  const std::string name = args.Take();
  const std::string value = args.TakeValue(name);
  try {
    SetDeviceOption(options, *option, value);
  } catch (const UserError& e) {
    // The caller then sees a bad value as the same kind of error as a bad word.
    throw UsageError(e.what());
  }
  return true;
}

int ReadWholeNumber(const std::string& option, const std::string& value, int lowest, int highest,
                    const std::string& what) {
  // Starts just outside the range, so text that fails to convert meets the same refusal as a
  // number out of range: with lowest 1 it stays 0. lowest must therefore be above the smallest
  // int.
  int number = lowest - 1;
  try {
    number = ConvertIntegerText(value);
  } catch (const ConversionError&) {
  }
  if (number < lowest || number > highest)
    throw UsageError(option + " takes " + what + ", not '" + value + "'");
  return number;
}

double ReadDecimalNumber(const std::string& option, const std::string& value, double lowest,
                         double highest, const std::string& what) {
  // Digits with a point at most, and a sign in front: from_chars alone would take "nan",
  // "inf" and exponents.
  size_t digits = 0, points = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else if (!(c == '-' && i == 0)) {
      // Zero digits marks the text as refused: "1e5" stops at the "e" and loses its count, while
      // "-0.5" ends with two digits and one point.
      digits = 0;
      break;
    }
  }
  double number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (digits == 0 || points > 1 || error != std::errc() || stop != end || !std::isfinite(number) ||
      number < lowest || number > highest)
    throw UsageError(option + " takes " + what + ", not '" + value + "'");
  return number;
}

DeviceSettings ResolveDeviceOptions(const DeviceOptions& options, const DeviceSettings& base) {
  const DeviceSettings settings = ApplyDeviceOptions(options, base);
  // Asks what was typed, not what resulted, so a large page that comes from base raises no error
  // here.
  if (settings.memoryKind == MemoryKind::spi && options.Given(DeviceOption::page) &&
      options.settings.pageKind == PageKind::large)
    throw UsageError(
        "SPI memory has small pages only; leave out --page large or use --memory nand");
  return settings;
}

}  // namespace imagegen::cli
