#include "burn/flashrom_output.h"

#include <cstdlib>

namespace imagegen::burn {

namespace {

constexpr size_t kLinesKept = 12;
// A line longer than this (an erase line of a large chip, or output that is no text) is taken
// in parts, so that memory stays bounded whatever flashrom says.
constexpr size_t kLongestLine = 1 << 16;

bool Has(std::string_view line, std::string_view words) {
  return line.find(words) != std::string_view::npos;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Reads "0x1f" at text[at]: the number, and at past it. At most 15 digits, so that it fits.
bool ReadHex(std::string_view text, size_t& at, int64_t& value) {
  if (at + 2 > text.size() || text[at] != '0' || text[at + 1] != 'x') return false;
  size_t end = at + 2;
  value = 0;
  while (end < text.size() && IsHexDigit(text[end]) && end - at - 2 < 15) {
    const char c = text[end];
    value = value * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    ++end;
  }
  if (end == at + 2) return false;
  at = end;
  return true;
}

// The number after "at address 0x" or "FAILED at 0x" in line; -1 when there is none.
int64_t AddressIn(std::string_view line) {
  for (std::string_view before : {"at address 0x", "FAILED at 0x"}) {
    const size_t found = line.find(before);
    if (found == std::string_view::npos) continue;
    size_t at = found + before.size() - 2;
    int64_t value = 0;
    if (ReadHex(line, at, value)) return value;
  }
  return -1;
}

// "Found Winbond flash chip "W25Q128.V" (16384 kB, SPI) on dummy."
bool ReadFoundChip(std::string_view line, FoundChip& chip) {
  constexpr std::string_view kFound = "Found ", kChip = " flash chip \"", kOn = ") on ";
  if (line.substr(0, kFound.size()) != kFound || !Has(line, kOn)) return false;
  const size_t chipAt = line.find(kChip);
  if (chipAt == std::string_view::npos) return false;
  const size_t nameAt = chipAt + kChip.size();
  const size_t nameEnd = line.find('"', nameAt);
  if (nameEnd == std::string_view::npos || nameEnd + 2 >= line.size() || line[nameEnd + 1] != ' ' ||
      line[nameEnd + 2] != '(')
    return false;
  int64_t kilobytes = 0;
  size_t at = nameEnd + 3;
  while (at < line.size() && line[at] >= '0' && line[at] <= '9' && kilobytes < (int64_t(1) << 40))
    kilobytes = kilobytes * 10 + (line[at++] - '0');
  if (at == nameEnd + 3 || line.substr(at, 4) != " kB,") return false;
  chip.vendor = std::string(line.substr(kFound.size(), chipAt - kFound.size()));
  chip.name = std::string(line.substr(nameAt, nameEnd - nameAt));
  chip.bytes = kilobytes * 1024;
  return true;
}

}  // namespace

bool ReadEraseBlock(std::string_view text, int64_t& first, int64_t& last, char& state) {
  size_t at = 0;
  if (!ReadHex(text, at, first) || at >= text.size() || text[at] != '-') return false;
  ++at;
  if (!ReadHex(text, at, last) || at + 1 >= text.size() || text[at] != ':') return false;
  state = text[at + 1];
  return (state == 'W' || state == 'S' || state == 'E') && last >= first;
}

void FlashromOutputReader::Take(std::string_view piece) {
  while (!piece.empty()) {
    const size_t end = piece.find('\n');
    line_.append(piece.substr(0, end));
    TakeBlocks();
    if (end == std::string_view::npos) {
      if (line_.size() > kLongestLine) {
        TakeLine(line_);
        line_.erase(0, blocksScanned_);
        blocksScanned_ = 0;
      }
      return;
    }
    TakeLine(line_);
    line_.clear();
    blocksScanned_ = 0;
    piece.remove_prefix(end + 1);
  }
}

void FlashromOutputReader::Finish() {
  if (line_.empty()) return;
  TakeLine(line_);
  line_.clear();
  blocksScanned_ = 0;
}

// Erase blocks are said one after another on one line, each as soon as it is done, so they
// are looked for in the line as it grows. A block cut at the piece's end waits for the rest.
void FlashromOutputReader::TakeBlocks() {
  for (;;) {
    const size_t at = line_.find("0x", blocksScanned_);
    if (at == std::string::npos) {
      blocksScanned_ = line_.size() > 0 ? line_.size() - 1 : 0;
      return;
    }
    int64_t first = 0, last = 0;
    char state = 0;
    const std::string_view rest = std::string_view(line_).substr(at);
    if (ReadEraseBlock(rest, first, last, state)) {
      if (last + 1 > facts_.blocksDone) {
        facts_.blocksDone = last + 1;
        if (onBlockDone) onBlockDone(facts_.blocksDone);
      }
      blocksScanned_ = at + 2;
      continue;
    }
    // Not a block: unless it may still become one when more comes, look past it.
    const size_t colon = rest.find(':');
    const bool cut =
        rest.size() < 40 && (colon == std::string_view::npos || colon + 1 == rest.size());
    if (cut) {
      blocksScanned_ = at;
      return;
    }
    blocksScanned_ = at + 2;
  }
}

void FlashromOutputReader::TakeLine(std::string_view line) {
  if (line.substr(0, 12) == "Probing for ") return;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  FoundChip chip;
  if (ReadFoundChip(line, chip)) {
    bool known = false;
    for (const FoundChip& other : facts_.chips)
      known = known || (other.name == chip.name && other.vendor == chip.vendor);
    if (!known && facts_.chips.size() < 64) facts_.chips.push_back(chip);
  }
  if (Has(line, "Multiple flash chip definitions match")) facts_.severalMatch = true;
  if (Has(line, "No EEPROM/flash device found")) facts_.noChip = true;
  if (Has(line, "Programmer initialization failed")) {
    facts_.programmerFailed = true;
    if (!facts_.lastLines.empty()) facts_.programmerCause = facts_.lastLines.back();
  }
  if (Has(line, "Unknown programmer") || Has(line, "Unhandled programmer parameter"))
    facts_.unknownProgrammer = true;
  if (Has(line, "Error: Unknown chip '")) facts_.unknownChipName = true;
  if (Has(line, "Block protection could not be disabled") || Has(line, "write protected!"))
    facts_.writeProtected = true;
  if (Has(line, "Erase/write failed") || Has(line, "VERIFY FAILED")) facts_.writeFailed = true;
  if (Has(line, "apparently didn't do anything")) facts_.chipUnchanged = true;
  if (Has(line, "unknown state")) facts_.unknownState = true;
  if (!facts_.chips.empty() &&
      (Has(line, "LIBUSB_ERROR_NO_DEVICE") || Has(line, "LIBUSB_ERROR_IO") ||
       Has(line, "No such device") || Has(line, "Input/output error") || Has(line, "Broken pipe")))
    facts_.deviceLost = true;
  const int64_t address = AddressIn(line);
  if (address >= 0 && facts_.failedAddress < 0) facts_.failedAddress = address;
  if (Has(line, "Erase/write done")) facts_.eraseWriteDone = true;
  if (Has(line, "Reading flash... done")) facts_.readDone = true;
  if (Has(line, "No operations were specified")) facts_.noOperation = true;
  if (line.empty()) return;
  facts_.lastLines.emplace_back(line.substr(0, 300));
  if (facts_.lastLines.size() > kLinesKept) facts_.lastLines.pop_front();
}

std::string FlashromOutputReader::LastLines(size_t count) const {
  std::string text;
  const size_t from = facts_.lastLines.size() > count ? facts_.lastLines.size() - count : 0;
  for (size_t i = from; i < facts_.lastLines.size(); ++i) {
    if (!text.empty()) text += "\n";
    text += facts_.lastLines[i];
  }
  return text;
}

}  // namespace imagegen::burn
