// The note a write keeps in its image's lock file while it runs: which process writes, and each
// temporary file it has made, by its name in the image's folder. A write that is killed leaves
// the note behind, so that the next write of the image knows exactly what to clear away.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace imagegen {

struct WriteRecord {
  uint64_t process = 0;
  std::vector<std::string> temporaryNames;
};

// The note's first line, written when the lock is taken.
std::string WriteRecordStart(uint64_t process);
// The line added for each temporary file as it is made. A name that would break the line (a
// line end, a NUL byte) gives nothing: no such name is ever cleared away.
std::string WriteRecordLine(std::string_view temporaryName);

// The note in a lock file's text. Nothing when the text is no such note (an empty lock file, or
// one changed by hand): then nothing is cleared away. A last line without its line end, cut
// short by the kill, is left out.
std::optional<WriteRecord> ReadWriteRecord(std::string_view text);

}  // namespace imagegen
