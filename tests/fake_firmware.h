// Player firmware made by the tests, since the real files are not ours to ship: the size and
// leading bytes of each real file, then a pattern that shows where every byte lands.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "model/player_firmware.h"
#include "model/sha256.h"
#include "os/directory.h"
#include "tests/test_support.h"

namespace imagegen::test {

inline std::vector<uint8_t> FakeFirmwareBytes(BootChoice choice) {
  const PlayerFirmwareKind& kind = *FirmwareKindOf(choice);
  std::vector<uint8_t> bytes = Pattern(kind.size, choice == BootChoice::bootRP_SPI ? 7 : 11);
  std::copy(std::begin(kind.leading), std::end(kind.leading), bytes.begin());
  return bytes;
}

// Writes both fake files into folder; returns the folder.
inline std::string WriteFakeFirmware(const std::string& folder) {
  WriteFileBytes(folder + "/rp_spi.img", FakeFirmwareBytes(BootChoice::bootRP_SPI));
  WriteFileBytes(folder + "/rp_nand.img", FakeFirmwareBytes(BootChoice::bootRP_NAND));
  return folder;
}

// The folder of fake firmware that the test program's user has chosen: every write with a
// built-in player finds it there, in this process and in the command lines it starts
// (fake_firmware.cc points the user's settings folder at a folder of the program's own).
const std::string& FakeFirmwareFolder();
// The user's settings folder that remembers it.
const std::string& FakeUserSettingsFolder();

// "/…/rp_spi.img (SHA-256 0123456789abcdef)": how the program names that fake file.
inline std::string FakeFirmwareTraced(BootChoice choice) {
  const std::vector<uint8_t> bytes = FakeFirmwareBytes(choice);
  return os::JoinPath(FakeFirmwareFolder(), FirmwareKindOf(choice)->fileName) + " (SHA-256 " +
         Sha256Hex(bytes.data(), bytes.size()).substr(0, 16) + ")";
}

// While it lives, the user's settings folder is an empty one of its own: no firmware folder is
// remembered, and none is found unless given.
class NoRememberedFirmware {
 public:
  NoRememberedFirmware();
  ~NoRememberedFirmware();
  // A command line of the shell that runs command with this settings folder, for a command line
  // started while it lives.
  std::string Command(const std::string& command) const;
  const std::string& settingsFolder() const { return empty_.path(); }

 private:
  ScratchFolder empty_;
};

}  // namespace imagegen::test
