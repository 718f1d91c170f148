// Command-line words into device settings.
#pragma once

#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/errors.h"

namespace imagegen::cli {

// A command line that cannot be understood; what() says which word and what would be right.
class UsageError : public UserError {
 public:
  using UserError::UserError;
};

// Reads the arguments one by one; each command takes the options it knows.
class ArgumentReader {
 public:
  ArgumentReader(int argc, char** argv, int first) : args_(argv + first, argv + argc) {}
  bool done() const { return next_ >= args_.size(); }
  const std::string& Peek() const { return args_[next_]; }
  std::string Take() { return args_[next_++]; }
  // The value after an option; UsageError when there is none.
  std::string TakeValue(const std::string& option);

 private:
  std::vector<std::string> args_;
  size_t next_ = 0;
};

// The device options shared by every command, with the window's defaults.
struct DeviceOptions {
  DeviceSettings settings;
  bool memoryGiven = false;
  bool sizeGiven = false;
  bool blockGiven = false;
  bool pageGiven = false;
  bool bootGiven = false;
  std::string preset;
};

// Takes one device option (and its value) if the next argument is one; false otherwise.
bool TakeDeviceOption(ArgumentReader& args, DeviceOptions& options);
// Applies the rules that tie options together, as the window's controls do: a preset first,
// the built-in NAND player selecting NAND, SPI memory having small pages only.
DeviceSettings ResolveDeviceOptions(const DeviceOptions& options);

// "512 MBytes", "512M", "512MB", "1G", "16K", "512B" -> sizeIndex; UsageError otherwise.
int ParseSizeIndex(const std::string& text);
// "128 KBytes", "128K", "1M", "512B" -> blockIndex; UsageError otherwise.
int ParseBlockIndex(const std::string& text);

// The help text of the device options.
extern const char* const kDeviceOptionsHelp;

}  // namespace imagegen::cli
