/*
 * Finds the firmware that a built-in boot choice needs and checks files before they are used.
 * FirmwareForWrite maps the choice to an entry of kKinds, has FindPlayerFirmware try the places in
 * order, and turns a miss into a UserError. A file of the wrong size or beginning stops the search
 * with an error instead of passing it on to the next place. The result carries its SHA-256 and,
 * when read from a file, the path, so that messages can say where it came from.
 */
#include "model/player_firmware.h"

#include "model/built_in_firmware.h"
#include "model/errors.h"
#include "model/image_list.h"
#include "model/path_text.h"
#include "model/sha256.h"
#include "model/source_file.h"
#include "model/user_settings.h"
#include "os/directory.h"
#include "os/user_folders.h"

namespace imagegen {

namespace {

// Reading and remembering the folder share this key; changing it would lose the folders users have
// already chosen.
constexpr char kFirmwareFolderSetting[] = "firmware-folder";

// PlayerFirmware keeps pointers to these entries, so they must last as long as the program. Each
// file name must end in a four-character extension, which PlayerName cuts off, and each size must
// be at least that of the leading bytes.
const PlayerFirmwareKind kKinds[] = {
    {BootChoice::bootRP_SPI,
     "rp_spi.img",
     "the built-in SPI player",
     812,
     {'Q', 'E', 'N', 'T', 0x00, 0x14, 0x03, 0x50, 0x00, 0x96, 0x00, 0x06, 0x00, 0x40, 0x41, 0x00}},
    // Its first ten bytes are a NandBootHeader of its own: NAND type 1, block index 8, size
    // index 18, 50 ns; then the mark "BoOt".
    {BootChoice::bootRP_NAND,
     "rp_nand.img",
     "the built-in NAND player",
     1410,
     {'Q', 'E', 'N', 'T', 0x00, 0x01, 0x08, 0x12, 0x00, 0x32, 0x00, 0x03, 'B', 'o', 'O', 't'}},
};

std::string HexByte(uint8_t byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {'0', 'x', kDigits[byte >> 4], kDigits[byte & 15]};
}

std::string PlayerName(const PlayerFirmwareKind& kind) {
  const std::string name = kind.fileName;
  return name.substr(0, name.size() - 4);  // without ".img"
}

PlayerFirmware MakeFirmware(const PlayerFirmwareKind& kind, std::string path,
                            std::vector<uint8_t> bytes) {
  PlayerFirmware firmware{&kind, std::move(path), std::move(bytes), ""};
  // Hashes the bytes in their new place, since the parameter has been moved from.
  firmware.sha256 = Sha256Hex(firmware.bytes.data(), firmware.bytes.size());
  return firmware;
}

// The file at path when there is one: nothing when there is none. A file of the wrong size is
// not read whole, so that a large file put there by mistake costs nothing.
std::optional<PlayerFirmware> ReadFirmwareFile(const PlayerFirmwareKind& kind,
                                               const std::string& path) {
  InputFile file;
  if (!file.Open(path)) return std::nullopt;
  // One byte beyond the right size is enough to show that a file is too long: for rp_spi.img, a
  // file of 5000 bytes is read as 813 and one of 800 as 800.
  std::vector<uint8_t> bytes(size_t(std::min<int64_t>(file.size(), int64_t(kind.size) + 1)));
  // Cuts the buffer to what was really read, so that a short read fails the size check instead of
  // passing as zeros.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  file.Close();
  std::string problem = FirmwareProblem(kind, bytes);
  if (!problem.empty()) {
    // FirmwareProblem saw at most one byte too many and would report 813 for a file of 5000, so
    // the text is made again from the file's own size.
    if (file.size() > int64_t(kind.size))
      problem = "has " + std::to_string(file.size()) + " bytes, but " + kind.fileName +
                " has exactly " + std::to_string(kind.size);
    throw UserError("The firmware file " + PrintablePath(path) + " " + problem + "; put the " +
                    "player's own " + kind.fileName + " there, as it came from the chip's maker");
  }
  return MakeFirmware(kind, path, std::move(bytes));
}

std::optional<PlayerFirmware> BuiltInFirmware(const PlayerFirmwareKind& kind) {
  // Every choice but SPI gets the NAND bytes here, so a third entry in kKinds would need a case of
  // its own.
  const BuiltInFirmwareBytes& built =
      kind.choice == BootChoice::bootRP_SPI ? kBuiltInSpiFirmware : kBuiltInNandFirmware;
  if (!built.data) return std::nullopt;
  // The empty path is what marks firmware as built in, and Traced goes by it.
  return MakeFirmware(kind, "", std::vector<uint8_t>(built.data, built.data + built.size));
}

}  // namespace

const PlayerFirmwareKind* FirmwareKindOf(BootChoice choice) {
  for (const PlayerFirmwareKind& kind : kKinds) {
    if (kind.choice == choice) return &kind;
  }
  return nullptr;
}

std::string PlayerFirmware::Traced() const {
  // Shows 16 of the 64 digits, which keeps the line short and still tells files apart.
  const std::string shortHash = "(SHA-256 " + sha256.substr(0, 16) + ")";
  if (path.empty()) return std::string(kind->fileName) + " built into the program " + shortHash;
  return PrintablePath(path) + " " + shortHash;
}

std::string FirmwareProblem(const PlayerFirmwareKind& kind, const std::vector<uint8_t>& bytes) {
  if (bytes.size() != kind.size)
    return "has " + std::to_string(bytes.size()) + " bytes, but " + kind.fileName +
           " has exactly " + std::to_string(kind.size);
  // The size check above keeps these reads in bounds, as both firmware sizes are far above 16.
  // Only the first byte that differs is reported.
  for (size_t i = 0; i < sizeof kind.leading; ++i) {
    if (bytes[i] != kind.leading[i])
      return "holds " + HexByte(bytes[i]) + " at byte " + std::to_string(i) + ", where " +
             kind.fileName + " begins with " + HexByte(kind.leading[i]);
  }
  return "";
}

// MissingFirmwareMessage prints this list as the folders searched, so its order and contents must
// match what FindPlayerFirmware tries.
std::vector<std::string> FirmwareFolders(const std::string& givenFolder) {
  if (!givenFolder.empty()) return {givenFolder};
  std::vector<std::string> folders;
  const std::string remembered = RememberedFirmwareFolder();
  if (!remembered.empty()) folders.push_back(remembered);
  for (const std::string& folder : os::InstalledFirmwareFolders()) folders.push_back(folder);
  return folders;
}

// Both must be there for this to be true, while FindPlayerFirmware looks at each kind alone and
// uses a single one that is built in.
bool FirmwareBuiltIn() { return kBuiltInSpiFirmware.data && kBuiltInNandFirmware.data; }

const char* FirmwareBuildText() {
  return FirmwareBuiltIn()
             ? "Player firmware built in: rp_spi.img and rp_nand.img (a folder given at run time "
               "comes first)."
             : "No player firmware built in: rp_spi.img and rp_nand.img are read from the "
               "firmware folder at run time.";
}

std::optional<PlayerFirmware> FindPlayerFirmware(const PlayerFirmwareKind& kind,
                                                 const std::string& givenFolder) {
  const auto inFolder = [&](const std::string& folder) {
    return ReadFirmwareFile(kind, os::JoinPath(folder, kind.fileName));
  };
  // A given folder is final: when the file is not there, nothing else is tried, so a mistyped
  // folder is not hidden by firmware from elsewhere.
  if (!givenFolder.empty()) return inFolder(givenFolder);
  // The user's own choice comes first, then what the program was built with, then the
  // installation's folders.
  const std::string remembered = RememberedFirmwareFolder();
  if (!remembered.empty()) {
    // Only a missing file leads on to the next place; a wrong one throws out of the search from
    // here.
    if (std::optional<PlayerFirmware> found = inFolder(remembered)) return found;
  }
  if (std::optional<PlayerFirmware> built = BuiltInFirmware(kind)) return built;
  for (const std::string& folder : os::InstalledFirmwareFolders()) {
    if (std::optional<PlayerFirmware> found = inFolder(folder)) return found;
  }
  return std::nullopt;
}

std::string MissingFirmwareMessage(const PlayerFirmwareKind& kind, const std::string& givenFolder,
                                   const char* hint) {
  const std::vector<std::string> folders = FirmwareFolders(givenFolder);
  std::string searched;
  for (size_t i = 0; i < folders.size(); ++i)
    searched += (i ? ", " : "") + PrintablePath(folders[i]);
  const std::string where = folders.size() == 1
                                ? "which is not in the folder searched (" + searched + ")"
                                : "which is in none of the folders searched (" + searched + ")";
  return "The built-in player " + PlayerName(kind) + " needs its firmware " + kind.fileName + ", " +
         where + "; " + hint;
}

std::optional<PlayerFirmware> FirmwareForWrite(const DeviceSettings& settings, const char* hint) {
  const PlayerFirmwareKind* kind = FirmwareKindOf(settings.bootChoice);
  // An empty result therefore means that the choice needs no firmware; firmware that is needed but
  // missing throws below.
  if (!kind) return std::nullopt;
  std::optional<PlayerFirmware> firmware = FindPlayerFirmware(*kind, settings.firmwareFolder);
  if (!firmware) throw UserError(MissingFirmwareMessage(*kind, settings.firmwareFolder, hint));
  return firmware;
}

// One line: the folder's path, as the file system names it.
std::string RememberedFirmwareFolder() { return RememberedLine(kFirmwareFolderSetting); }

// Later searches without a given folder try this one first, ahead of the built-in firmware.
void RememberFirmwareFolder(const std::string& folder) {
  RememberLine(kFirmwareFolderSetting, folder, "give the firmware folder with --firmware instead");
}

}  // namespace imagegen
