/*
 * Turns option names and value texts into device settings, and settings back into texts.
 * SetDeviceOption reads one value into a DeviceOptions and marks that option as given; once the
 * options are in, ApplyDeviceOptions lays the marked ones over a base and then settles the fields
 * that depend on one another. DeviceOptionValue goes the other way, from settings to text. Nominal
 * and block sizes share one lookup, ParseIndex, and a value that a parser refuses ends in a
 * UserError naming the choices.
 */
#include "model/device_options.h"

#include <cctype>

#include "model/errors.h"

namespace imagegen {

namespace {

// Indexed by the DeviceOption value, so the order must stay that of the enum: a name out of place
// would make FindDeviceOption return another option.
const char* const kOptionNames[kDeviceOptionCount] = {
    "memory", "size", "block", "page", "start-sector", "access-time", "boot", "preset", "firmware"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Bytes named by a short form such as "512B", "16K", "128KB", "512M", "1G"; -1 when it is none.
long long ShortFormBytes(const std::string& text) {
  size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
  // At most nine digits keep stoll and the shifts in range: 999999999 is below 2^30, so even
  // shifted by 30 for "g" it stays below 2^60.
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
// examples are short forms of that kind of size, so that the message suggests no other kind.
int ParseIndex(const std::string& text, const char* (*itemText)(int), int count, const char* what,
               const char* examples) {
  // The selector's own texts are tried first because ShortFormBytes cannot read them: in "16
  // MBytes" the space would become part of the unit. Case does not matter in either form.
  for (int i = 0; i < count; ++i) {
    if (Lower(text) == Lower(itemText(i))) return i;
  }
  // "16K" gives 16384, which is 512 << 5, so index 5. The -1 of an unreadable text equals no 512
  // << i, nor does a size between the steps such as "3K", so both end in the message below.
  const long long bytes = ShortFormBytes(text);
  for (int i = 0; i < count; ++i) {
    if (bytes == (512LL << i)) return i;
  }
  std::string choices;
  for (int i = 0; i < count; ++i) choices += std::string(i ? ", " : "") + itemText(i);
  throw UserError("unknown " + std::string(what) + " '" + text + "'; choose one of " + choices +
                  " (or a short form such as " + examples + ")");
}

// true for the first of two words, false for the second.
bool ParseEither(const std::string& value, const char* first, const char* second,
                 const char* what) {
  // Compared exactly, so unlike the sizes these words must be in lower case.
  if (value != first && value != second)
    throw UserError("unknown " + std::string(what) + " '" + value + "'; choose " + first + " or " +
                    second);
  return value == first;
}

}  // namespace

const char* DeviceOptionName(DeviceOption option) { return kOptionNames[int(option)]; }

std::optional<DeviceOption> FindDeviceOption(std::string_view name) {
  for (int i = 0; i < kDeviceOptionCount; ++i) {
    if (name == kOptionNames[i]) return DeviceOption(i);
  }
  return std::nullopt;
}

void SetDeviceOption(DeviceOptions& options, DeviceOption option, const std::string& value) {
  DeviceSettings& s = options.settings;
  switch (option) {
    case DeviceOption::memory:
      s.memoryKind =
          ParseEither(value, "nand", "spi", "memory kind") ? MemoryKind::nand : MemoryKind::spi;
      break;
    case DeviceOption::size:
      s.sizeIndex = ParseSizeIndex(value);
      break;
    case DeviceOption::block:
      s.blockIndex = ParseBlockIndex(value);
      break;
    case DeviceOption::page:
      s.pageKind =
          ParseEither(value, "small", "large", "page size") ? PageKind::small : PageKind::large;
      break;
    case DeviceOption::startSector:
      // The text is kept as it came; RecalcLayout converts it later, and a text that is no number
      // is reported only there.
      s.forceStart = true;
      s.forcedStartText = value;
      break;
    case DeviceOption::accessTime:
      s.accessTimeText = value;
      break;
    case DeviceOption::boot:
      // Any word but these three is taken as a boot file's name, so this option refuses nothing.
      // For the three words bootFileName keeps what it held.
      s.bootChoice = value == "empty"     ? BootChoice::emptyBoot
                     : value == "rp_spi"  ? BootChoice::bootRP_SPI
                     : value == "rp_nand" ? BootChoice::bootRP_NAND
                                          : BootChoice::bootFile;
      if (s.bootChoice == BootChoice::bootFile) s.bootFileName = value;
      break;
    case DeviceOption::preset:
      // The value is checked but not stored, since the given flag alone tells ApplyDeviceOptions
      // to use the preset.
      if (value != "rp_spi")
        throw UserError("unknown preset '" + value + "'; the preset is rp_spi");
      break;
    case DeviceOption::firmware:
      s.firmwareFolder = value;
      break;
  }
  // Reached only when the value was accepted: a throw above leaves both the flag and the earlier
  // setting as they were.
  options.given[int(option)] = true;
}

DeviceSettings ApplyDeviceOptions(const DeviceOptions& options, const DeviceSettings& base) {
  const DeviceSettings& given = options.settings;
  DeviceSettings settings = base;
  // Copies one field if its option was given. An option that fills two fields, such as the start
  // sector's flag and text, needs a call for each, or the pair would mix given and base values.
  auto take = [&](DeviceOption option, auto DeviceSettings::*field) {
    if (options.Given(option)) settings.*field = given.*field;
  };
  take(DeviceOption::memory, &DeviceSettings::memoryKind);
  take(DeviceOption::size, &DeviceSettings::sizeIndex);
  take(DeviceOption::block, &DeviceSettings::blockIndex);
  take(DeviceOption::page, &DeviceSettings::pageKind);
  take(DeviceOption::startSector, &DeviceSettings::forceStart);
  take(DeviceOption::startSector, &DeviceSettings::forcedStartText);
  take(DeviceOption::accessTime, &DeviceSettings::accessTimeText);
  take(DeviceOption::boot, &DeviceSettings::bootChoice);
  take(DeviceOption::boot, &DeviceSettings::bootFileName);
  take(DeviceOption::firmware, &DeviceSettings::firmwareFolder);
  if (options.Given(DeviceOption::preset)) {
    // The preset sets what the window's choice of the built-in SPI player sets; options given
    // beside it still count.
    DeviceSettings preset;
    ApplySpiPlayerPreset(preset);
    // A preset value replaces the base's but yields to an option given beside it: preset with size
    // "32M" keeps index 16 and takes only the rest from the preset.
    if (!options.Given(DeviceOption::size)) settings.sizeIndex = preset.sizeIndex;
    if (!options.Given(DeviceOption::block)) settings.blockIndex = preset.blockIndex;
    if (!options.Given(DeviceOption::memory)) settings.memoryKind = preset.memoryKind;
    if (!options.Given(DeviceOption::page)) settings.pageKind = preset.pageKind;
    if (!options.Given(DeviceOption::boot)) settings.bootChoice = BootChoice::bootRP_SPI;
  }
  // Comes after the preset so that a given rp_nand boot wins over the preset's SPI memory. A boot
  // choice that was already in the base does not change the memory kind.
  if (options.Given(DeviceOption::boot) && settings.bootChoice == BootChoice::bootRP_NAND &&
      !options.Given(DeviceOption::memory))
    settings.memoryKind = MemoryKind::nand;
  // Must come last, as the steps above may still change the memory kind. It overrides even a page
  // option: spi with large gives small.
  if (settings.memoryKind == MemoryKind::spi) settings.pageKind = PageKind::small;
  return settings;
}

std::string DeviceOptionValue(const DeviceSettings& settings, DeviceOption option) {
  switch (option) {
    case DeviceOption::memory:
      return settings.memoryKind == MemoryKind::nand ? "nand" : "spi";
    case DeviceOption::size:
      return SizeText(settings.sizeIndex);
    case DeviceOption::block:
      return BlockText(settings.blockIndex);
    case DeviceOption::page:
      return settings.pageKind == PageKind::small ? "small" : "large";
    case DeviceOption::startSector:
      // An unforced start has no value to read back: SetDeviceOption would take even the empty
      // text as a forced start.
      return settings.forceStart ? settings.forcedStartText : "";
    case DeviceOption::accessTime:
      return settings.accessTimeText;
    case DeviceOption::boot:
      switch (settings.bootChoice) {
        case BootChoice::emptyBoot:
          return "empty";
        case BootChoice::bootRP_SPI:
          return "rp_spi";
        case BootChoice::bootRP_NAND:
          return "rp_nand";
        case BootChoice::bootFile:
          return settings.bootFileName;
      }
      break;
    case DeviceOption::firmware:
      return settings.firmwareFolder;
    case DeviceOption::preset:
      break;
  }
  return "";
}

int ParseSizeIndex(const std::string& text) {
  return ParseIndex(text, SizeText, kSizeCount, "nominal size", "512M, 16K, 512B");
}

int ParseBlockIndex(const std::string& text) {
  return ParseIndex(text, BlockText, kBlockCount, "erasable block size", "128K, 1M, 512B");
}

}  // namespace imagegen
