// The build report beside an image, read back line by line.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "check/image_check_files.h"

namespace imagegen::checking {

// The longest line the writer makes, without its CR LF: a path of 32767 UTF-16 units, the
// longest Windows opens, is at most 98301 bytes of UTF-8 (a POSIX path of 4095 bytes, each
// shown as \xHH, is 16380), after at most 15 characters ("Creating image ").
constexpr size_t kLongestReportLine = 15 + 3 * 32767;

// A report read line by line through a fixed buffer, each line ending in CR LF as the writer
// ends them; no line is kept longer than the writer makes one.
class ReportLines {
 public:
  enum Outcome { line, end, tooLong };

  explicit ReportLines(const std::string& path) : file_(path) {}

  // The next line without its CR LF; a last line without them is a line too.
  Outcome Next(std::string& text) {
    text.clear();
    for (;;) {
      if (at_ == got_) {
        offset_ += int64_t(got_);
        got_ = file_.ReadAt(offset_, buffer_, sizeof buffer_);
        at_ = 0;
        if (got_ == 0) return text.empty() ? end : Counted(line);
      }
      const uint8_t* from = buffer_ + at_;
      const auto* newline = static_cast<const uint8_t*>(std::memchr(from, '\n', got_ - at_));
      const size_t count = newline ? size_t(newline - from) + 1 : got_ - at_;
      text.append(reinterpret_cast<const char*>(from), count);
      at_ += count;
      if (text.size() > kLongestReportLine + 2) return Counted(tooLong);
      if (newline && text.size() >= 2 && text[text.size() - 2] == '\r') {
        text.resize(text.size() - 2);
        return Counted(line);
      }
    }
  }
  int64_t number() const { return number_; }  // of the line last read, from 1

 private:
  Outcome Counted(Outcome outcome) {
    ++number_;
    return outcome;
  }

  FileBytes file_;
  uint8_t buffer_[1 << 16];
  int64_t offset_ = 0;  // where the buffer's bytes lie in the file
  size_t got_ = 0, at_ = 0;
  int64_t number_ = 0;
};

}  // namespace imagegen::checking
