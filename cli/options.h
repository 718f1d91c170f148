// Command-line words into device settings.
#pragma once

#include <optional>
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

// Every error the command line reports begins with the program's name, as GNU tools do.
inline constexpr const char* kErrorPrefix = "imagegen-cli: ";
// Prints the sentence to standard error after the prefix, once standard output is out.
void PrintError(const std::string& sentence);

// Reads the arguments one by one; each command takes the options it knows. A long option may
// carry its value after "=" ("--size=16M"), as well as in the next word; after "--" every
// word is taken whole.
class ArgumentReader {
 public:
  ArgumentReader(int argc, char** argv, int first) : args_(argv + first, argv + argc) {}
  // An "=value" left on an option that takes none is still to be refused.
  bool done() const { return next_ >= args_.size() && !attachedValue_; }
  // The next word; of "--name=value", "--name".
  std::string Peek() const;
  std::string Take();
  // The value after an option, from "=" or the next word; UsageError when there is none.
  std::string TakeValue(const std::string& option);

 private:
  // Where "=" splits the next word, or npos when it is no long option with a value.
  size_t ValueSplit() const;

  std::vector<std::string> args_;
  size_t next_ = 0;
  bool optionsEnded_ = false;
  std::optional<std::string> attachedValue_;  // the "=value" of the option just taken
  std::string attachedTo_;
};

// Takes one device option (and its value) if the next argument is one; false otherwise.
bool TakeDeviceOption(ArgumentReader& args, DeviceOptions& options);
// The settings that the options give over base (the window's defaults, or a list file's
// settings), tied together as the window's controls tie them. A large page asked for on the
// command line with SPI memory is refused.
DeviceSettings ResolveDeviceOptions(const DeviceOptions& options,
                                    const DeviceSettings& base = DeviceSettings{});

// The number an option's value gives, or UsageError "OPTION takes WHAT, not 'TEXT'": a whole
// number from lowest to highest, or a decimal number ("4", "-0.5", "4.5") from lowest to
// highest. Text after the number, an empty value, "nan" and infinities are refused alike.
int ReadWholeNumber(const std::string& option, const std::string& value, int lowest, int highest,
                    const std::string& what);
double ReadDecimalNumber(const std::string& option, const std::string& value, double lowest,
                         double highest, const std::string& what);

// The help text of the device options.
extern const char* const kDeviceOptionsHelp;

}  // namespace imagegen::cli
