// Every test program that writes images with a built-in player links this: before the first
// test, the user's settings folder becomes one of the program's own, remembering a folder of
// fake firmware. A developer's own settings never reach the tests.
#include "tests/fake_firmware.h"

#include <gtest/gtest.h>

namespace imagegen::test {

namespace {

#ifdef _WIN32
constexpr char kSettingsVariable[] = "APPDATA";
#else
constexpr char kSettingsVariable[] = "XDG_CONFIG_HOME";
#endif

struct FakeFirmwareHome {
  ScratchFolder folder;
  std::string firmware = WriteFakeFirmware(folder / "firmware");
  std::string settings = folder / "settings";
};

FakeFirmwareHome& Home() {
  static FakeFirmwareHome home;
  return home;
}

class FakeFirmwareEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    SetEnvironment(kSettingsVariable, Home().settings.c_str());
    RememberFirmwareFolder(Home().firmware);
  }
};

const auto* const kRegistered = testing::AddGlobalTestEnvironment(new FakeFirmwareEnvironment);

}  // namespace

const std::string& FakeFirmwareFolder() { return Home().firmware; }
const std::string& FakeUserSettingsFolder() { return Home().settings; }

NoRememberedFirmware::NoRememberedFirmware() {
  SetEnvironment(kSettingsVariable, empty_.path().c_str());
}

NoRememberedFirmware::~NoRememberedFirmware() {
  SetEnvironment(kSettingsVariable, Home().settings.c_str());
}

std::string NoRememberedFirmware::Command(const std::string& command) const {
#ifdef _WIN32
  return "set \"" + std::string(kSettingsVariable) + "=" + empty_.path() + "\" && " + command;
#else
  return std::string(kSettingsVariable) + "='" + empty_.path() + "' " + command;
#endif
}

}  // namespace imagegen::test
