/*
 * Builds and parses the text of the note; the caller does the file work. The reader takes one
 * start line and then temporary lines, and refuses the whole note at the first complete line that
 * does not fit. It accepts a bare LF as well as the CR LF written here.
 */
#include "model/write_record.h"

#include <charconv>

namespace imagegen {

namespace {

constexpr std::string_view kStart = "imagegen write, process ";
constexpr std::string_view kTemporary = "temporary ";
// More lines than any write makes: a note past them is not one.
constexpr size_t kMostNames = 64;

bool BreaksALine(std::string_view text) {
  // The explicit length 3 keeps the NUL in the set; a plain literal would end before it.
  return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A name in the image's folder: no folder of its own, nothing above.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string_view::npos && !BreaksALine(name);
}

}  // namespace

std::string WriteRecordStart(uint64_t process) {
  return std::string(kStart) + std::to_string(process) + "\r\n";
}

// The name must be a bare one, since IsPlainName makes the reader refuse a note that holds a path.
std::string WriteRecordLine(std::string_view temporaryName) {
  if (BreaksALine(temporaryName)) return {};
  return std::string(kTemporary).append(temporaryName).append("\r\n");
}

std::optional<WriteRecord> ReadWriteRecord(std::string_view text) {
  WriteRecord record;
  bool started = false;
  for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!started) {
      if (!line.starts_with(kStart)) return std::nullopt;
      const std::string_view number = line.substr(kStart.size());
      const auto [last, error] =
          std::from_chars(number.data(), number.data() + number.size(), record.process);
      // Refuses "12x", "042" and "0". An empty number already fails with an error, so number[0] is
      // not reached.
      if (error != std::errc() || last != number.data() + number.size() || number[0] == '0')
        return std::nullopt;
      started = true;
      continue;
    }
    if (!line.starts_with(kTemporary) || record.temporaryNames.size() == kMostNames)
      return std::nullopt;
    const std::string_view name = line.substr(kTemporary.size());
    if (!IsPlainName(name)) return std::nullopt;
    record.temporaryNames.emplace_back(name);
  }
  if (!started) return std::nullopt;
  return record;
}

}  // namespace imagegen
