#include "output/text_file.h"

#include <cstdint>

#include "model/output_file.h"

namespace imagegen {

void SaveTextFile(const std::string& path, const std::string& text) {
  uint8_t buffer[4096];
  OutputFile file(buffer, sizeof buffer);
  CheckOutputPath(path);
  file.Create(path);
  file.Write(text.data(), text.size());
  file.Close();
  file.MoveIntoPlace();  // an earlier file of the name stays whole until this one is
}

}  // namespace imagegen
