#include "output/output_file.h"

#include <algorithm>
#include <cstring>

#include "model/errors.h"

namespace imagegen {

OutputFile::~OutputFile() {
  if (!file_.isOpen()) return;
  try {
    Flush();
  } catch (const FileError&) {
    // The failure that ended the write is already on its way to the user.
  }
}

void OutputFile::Create(const std::string& path) {
  path_ = path;
  used_ = 0;
  flushed_ = 0;
  systemCopyFailed_ = false;
  if (const std::error_code error = file_.Create(path)) throw FileError(error, path);
}

void OutputFile::Flush() {
  if (const std::error_code error = file_.Write(buffer_, used_)) throw FileError(error, path_);
  flushed_ += static_cast<int64_t>(used_);
  used_ = 0;
}

uint8_t* OutputFile::Reserve(size_t count) {
  if (capacity_ - used_ < count) Flush();
  return buffer_ + used_;
}

void OutputFile::Write(const void* data, size_t count) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  while (count > 0) {
    if (used_ == capacity_) Flush();
    const size_t piece = std::min(count, capacity_ - used_);
    std::memcpy(buffer_ + used_, bytes, piece);
    used_ += piece;
    bytes += piece;
    count -= piece;
  }
}

void OutputFile::Fill(uint8_t value, size_t count) {
  while (count > 0) {
    if (used_ == capacity_) Flush();
    const size_t piece = std::min(count, capacity_ - used_);
    std::memset(buffer_ + used_, value, piece);
    used_ += piece;
    count -= piece;
  }
}

size_t OutputFile::AppendFromFile(os::File& source, size_t count) {
  if (systemCopyFailed_ || count == 0) return 0;
  Flush();
  const size_t done = file_.CopyFrom(source, count, systemCopyFailed_);
  flushed_ += static_cast<int64_t>(done);
  return done;
}

void OutputFile::Close() {
  if (!file_.isOpen()) return;
  try {
    Flush();
  } catch (...) {
    file_.Close();
    throw;
  }
  if (const std::error_code error = file_.Close()) throw FileError(error, path_);
}

}  // namespace imagegen
