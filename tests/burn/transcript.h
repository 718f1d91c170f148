// What the real flashrom said in one run, kept in tests/burn/transcripts (record.sh): the exit
// status on the first line ("exit=N"), then its output.
#pragma once

#include <string>

#include "test_support.h"

namespace imagegen::test {

struct Transcript {
  int exitStatus = -1;
  std::string output;
};

inline Transcript ReadTranscript(const std::string& name) {
  const std::string text =
      ReadFileText(std::string(IMAGEGEN_TESTS_DIR) + "/burn/transcripts/" + name + ".txt");
  Transcript transcript;
  const size_t lineEnd = text.find('\n');
  transcript.exitStatus = std::stoi(text.substr(5, lineEnd - 5));
  transcript.output = text.substr(lineEnd + 1);
  return transcript;
}

}  // namespace imagegen::test
