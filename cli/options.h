// Command-line words into device settings.
#pragma once

#include <string>
#include <vector>

#include "model/device_options.h"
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

// Takes one device option (and its value) if the next argument is one; false otherwise.
bool TakeDeviceOption(ArgumentReader& args, DeviceOptions& options);
// The settings that the options give over base (the window's defaults, or a list file's
// settings), tied together as the window's controls tie them. A large page asked for on the
// command line with SPI memory is refused.
DeviceSettings ResolveDeviceOptions(const DeviceOptions& options,
                                    const DeviceSettings& base = DeviceSettings{});

// The help text of the device options.
extern const char* const kDeviceOptionsHelp;

}  // namespace imagegen::cli
