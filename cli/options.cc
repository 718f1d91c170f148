#include "cli/options.h"

#include <cctype>

namespace imagegen::cli {

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Bytes named by a short form such as "512B", "16K", "128KB", "512M", "1G"; -1 when it is none.
long long ShortFormBytes(const std::string& text) {
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  if (digits == 0 || digits > 9) return -1;
  const long long number = std::stoll(text.substr(0, digits));
  const std::string unit = Lower(text.substr(digits));
  if (unit == "b") return number;
  if (unit == "k" || unit == "kb") return number << 10;
  if (unit == "m" || unit == "mb") return number << 20;
  if (unit == "g" || unit == "gb") return number << 30;
  return -1;
}

// The index whose selector text or short form names the same number of 512-byte sectors.
int ParseIndex(const std::string& text, const char* (*itemText)(int), int count, const char* what) {
  for (int i = 0; i < count; ++i) {
    if (Lower(text) == Lower(itemText(i))) return i;
  }
  const long long bytes = ShortFormBytes(text);
  for (int i = 0; i < count; ++i) {
    if (bytes == (512LL << i)) return i;
  }
  std::string choices;
  for (int i = 0; i < count; ++i) choices += std::string(i ? ", " : "") + itemText(i);
  throw UsageError("unknown " + std::string(what) + " '" + text + "'; choose one of " + choices +
                   " (or a short form such as 512M, 16K, 512B)");
}

// The value of an option that takes one of two words: true for the first, false for the second.
bool TakeEitherValue(ArgumentReader& args, const std::string& option, const char* first,
                     const char* second, const char* what) {
  const std::string value = args.TakeValue(option);
  if (value != first && value != second)
    throw UsageError("unknown " + std::string(what) + " '" + value + "'; choose " + first + " or " +
                     second);
  return value == first;
}

}  // namespace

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
    "  --preset rp_spi          the built-in SPI player's device: SPI, 16M, 4K blocks, rp_spi\n";

std::string ArgumentReader::TakeValue(const std::string& option) {
  if (done()) throw UsageError(option + " needs a value");
  return Take();
}

bool TakeDeviceOption(ArgumentReader& args, DeviceOptions& options) {
  const std::string option = args.Peek();
  DeviceSettings& s = options.settings;
  if (option == "--memory") {
    args.Take();
    s.memoryKind = TakeEitherValue(args, option, "nand", "spi", "memory kind") ? MemoryKind::nand
                                                                               : MemoryKind::spi;
    options.memoryGiven = true;
  } else if (option == "--size") {
    args.Take();
    s.sizeIndex = ParseSizeIndex(args.TakeValue(option));
    options.sizeGiven = true;
  } else if (option == "--block") {
    args.Take();
    s.blockIndex = ParseBlockIndex(args.TakeValue(option));
    options.blockGiven = true;
  } else if (option == "--page") {
    args.Take();
    s.pageKind = TakeEitherValue(args, option, "small", "large", "page size") ? PageKind::small
                                                                              : PageKind::large;
    options.pageGiven = true;
  } else if (option == "--start-sector") {
    args.Take();
    s.forceStart = true;
    s.forcedStartText = args.TakeValue(option);
  } else if (option == "--access-time") {
    args.Take();
    s.accessTimeText = args.TakeValue(option);
  } else if (option == "--boot") {
    args.Take();
    const std::string value = args.TakeValue(option);
    s.bootChoice = value == "empty"     ? BootChoice::emptyBoot
                   : value == "rp_spi"  ? BootChoice::bootRP_SPI
                   : value == "rp_nand" ? BootChoice::bootRP_NAND
                                        : BootChoice::bootFile;
    if (s.bootChoice == BootChoice::bootFile) s.bootFileName = value;
    options.bootGiven = true;
  } else if (option == "--preset") {
    args.Take();
    options.preset = args.TakeValue(option);
    if (options.preset != "rp_spi")
      throw UsageError("unknown preset '" + options.preset + "'; the preset is rp_spi");
  } else {
    return false;
  }
  return true;
}

DeviceSettings ResolveDeviceOptions(const DeviceOptions& options) {
  DeviceSettings settings = options.settings;
  if (!options.preset.empty()) {
    // The preset sets what the window's choice of the built-in SPI player sets; options given
    // beside it still count.
    DeviceSettings preset;
    ApplySpiPlayerPreset(preset);
    if (!options.sizeGiven) settings.sizeIndex = preset.sizeIndex;
    if (!options.blockGiven) settings.blockIndex = preset.blockIndex;
    if (!options.memoryGiven) settings.memoryKind = preset.memoryKind;
    if (!options.pageGiven) settings.pageKind = preset.pageKind;
    if (!options.bootGiven) settings.bootChoice = BootChoice::bootRP_SPI;
  }
  if (settings.bootChoice == BootChoice::bootRP_NAND && !options.memoryGiven)
    settings.memoryKind = MemoryKind::nand;
  if (settings.memoryKind == MemoryKind::spi) {
    if (options.pageGiven && settings.pageKind == PageKind::large)
      throw UsageError(
          "SPI memory has small pages only; leave out --page large or use --memory nand");
    settings.pageKind = PageKind::small;
  }
  return settings;
}

int ParseSizeIndex(const std::string& text) {
  return ParseIndex(text, SizeText, kSizeCount, "nominal size");
}

int ParseBlockIndex(const std::string& text) {
  return ParseIndex(text, BlockText, kBlockCount, "erasable block size");
}

}  // namespace imagegen::cli
