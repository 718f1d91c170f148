// The command line's subcommands.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "check/image_check.h"
#include "cli/options.h"
#include "output/image_plan.h"

namespace imagegen::cli {

struct Command {
  const char* name;
  const char* usage;
  const char* summary;
  int (*run)(ArgumentReader& args);
};

int RunLayout(ArgumentReader& args);
int RunWrite(ArgumentReader& args);
int RunVerify(ArgumentReader& args);
int RunExtract(ArgumentReader& args);
int RunInfo(ArgumentReader& args);
int RunConvert(ArgumentReader& args);
int RunBurn(ArgumentReader& args);
int RunReadChip(ArgumentReader& args);

class TerminalProgress;
// Checks a written image, prints its file table and a one-line verdict; 0 when all holds.
// With the plan it was written from, the files the check found must also be the planned ones.
// Sources, when given, are all the files the image may hold, none meaning an image without files.
// With decode, every song is then decoded to its end as well, and one that does not play whole
// fails the check.
int CheckWrittenImage(const std::string& imagePath, const DeviceSettings& settings,
                      const std::optional<std::vector<std::string>>& sources,
                      TerminalProgress& terminal, const ImagePlan* plan = nullptr,
                      bool decode = false, const CheckOptions& options = {});
// Compares a chip read back (chipPath) with the image burned onto it, the rest of the chip
// erased, and says where they first differ; 0 when the chip holds the image.
int CompareChipWithImage(const std::string& chipPath, const std::string& imagePath);
// For a dump of 528-byte sectors: says so, and which sectors' spare bytes are not 0xFF.
void PrintDumpFindings(const ImageCheck& check);

}  // namespace imagegen::cli
