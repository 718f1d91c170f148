// ReadWriteRecord on any lock file: it never fails, and what it gives back is only what a
// write could have noted, a process and plain names in the image's folder, which read again
// the same when written out as a write writes them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/write_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto record = imagegen::ReadWriteRecord(text);
  if (!record) return 0;
  std::string again = imagegen::WriteRecordStart(record->process);
  for (const std::string& name : record->temporaryNames) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of(std::string("/\\\r\n\0", 5)) != std::string::npos)
      std::abort();
    again += imagegen::WriteRecordLine(name);
  }
  const auto reread = imagegen::ReadWriteRecord(again);
  if (!reread || reread->process != record->process ||
      reread->temporaryNames != record->temporaryNames)
    std::abort();
  return 0;
}
