/*
 * Plans an image from a list file and gathers, as sentences, each point where the plan departs
 * from an image that has already been checked. CompareListWithImage reads the list, turns its
 * settings into a layout, adds the files and makes the plan; an error on that path ends the
 * comparison with a single sentence. After that, files are compared in pairs by their place in the
 * directory, then the image lengths, then the boot area byte by byte. No image is written: the
 * planned side comes from the ImagePlan alone.
 */
#include "cli/extract_comparison.h"

#include <algorithm>

#include "model/device_options.h"
#include "model/errors.h"
#include "model/image_list.h"
#include "model/image_list_file.h"
#include "model/path_text.h"
#include "output/image_plan.h"

namespace imagegen {

namespace {

std::string Dec(int64_t value) { return std::to_string(value); }

// The three tests are independent, so one file can add up to three sentences. Each names the file
// by its directory position and 8.3 name, which identify it even when fileName is empty.
void FileDifferences(const PlannedFile& planned, const CheckedFile& file,
                     const std::string& fileName, std::vector<std::string>& differences) {
  const std::string which =
      "directory entry " + Dec(file.position) + " (" + ShownShortName(file.shortName) + ")";
  // The planned name is first brought into the form in which the check gives its names; otherwise
  // the two strings could differ for the same name.
  const std::string plannedName = ShortNameShown(planned.shortName);
  if (plannedName != file.shortName)
    differences.push_back(which + ", taken out as " + PrintablePath(fileName) +
                          ", gets the 8.3 name " + ShownShortName(plannedName) +
                          " from write --list");
  if (planned.firstSector != file.firstSector)
    differences.push_back(which + " begins at sector " + Dec(file.firstSector) +
                          ", but write --list puts it at sector " + Dec(planned.firstSector));
  // The size is widened to int64_t, so both sides are compared as signed 64-bit numbers. The
  // braces make the compiler refuse a type that would not fit.
  if (planned.bytes != int64_t{file.size})
    differences.push_back(which + " holds " + Dec(file.size) + " bytes, but write --list writes " +
                          Dec(planned.bytes));
}

// The first byte of the image's boot area that differs from the boot area the writer makes
// from the plan's boot content (0xFF past its end), or -1.
int64_t FirstBootAreaDifference(const ImageBytes& image, const DeviceLayout& layout,
                                const uint8_t* buffer, size_t bufferBytes) {
  // One sector is held at a time, so the size of the boot area does not matter for memory.
  uint8_t sector[kSectorBytes];
  for (int64_t s = 0; s < layout.diskStartSector; ++s) {
    // A sector that cannot be read in full counts as a difference at its first byte, so an image
    // that ends inside the boot area is never taken for equal.
    if (image.ReadAt(s * kSectorBytes, sector, kSectorBytes) != size_t(kSectorBytes))
      return s * kSectorBytes;
    for (int64_t i = 0; i < kSectorBytes; ++i) {
      const size_t at = size_t(s * kSectorBytes + i);
      // With 512-byte sectors and 1000 bytes of content, byte 488 of sector 1 is at 512 + 488 =
      // 1000, the first one expected to be 0xFF.
      const uint8_t written = at < bufferBytes ? buffer[at] : 0xFF;
      if (sector[i] != written) return int64_t(at);
    }
  }
  return -1;
}

}  // namespace

std::vector<std::string> CompareListWithImage(const std::string& listPath,
                                              const std::vector<std::string>& fileNames,
                                              const ImageBytes& image, const ImageCheck& check,
                                              const std::string& firmwareFolder) {
  std::vector<std::string> differences;
  ImagePlan plan;
  try {
    const ImageListFile listFile = ReadImageListFile(listPath);
    // The default DeviceOptions add nothing from the command line: the list has to make the image
    // by its own settings.
    DeviceSettings settings = ApplyDeviceOptions(DeviceOptions{}, listFile.settings);
    // The player firmware is found as extract found it: a list holds no firmware folder.
    if (settings.firmwareFolder.empty()) settings.firmwareFolder = firmwareFolder;
    ImageList list;
    DeviceLayout layout;
    // The layout is worked out while the list is still empty, because AddListedFiles is handed it.
    RecalcLayout(settings, list, layout);
    AddListedFiles(listFile, list, layout, NoProgress(), Measuring::bySize);
    plan = PlanImage({"", settings, list});
  } catch (const UserError& error) {
    return {std::string("write --list refuses the list: ") + error.what()};
  } catch (const FileError& error) {
    return {std::string("write --list cannot read what the list names: ") + error.what()};
  }

  if (plan.files.size() != check.files.size())
    differences.push_back("the image holds " + Dec(int64_t(check.files.size())) +
                          " files, but write --list writes " + Dec(int64_t(plan.files.size())));
  // Pairs are formed by position, not by name. If the image holds A, B, C and the plan A, C, then
  // B is compared with C and the last C with nothing, so one missing file can bring sentences
  // about those after it.
  const size_t both = std::min(plan.files.size(), check.files.size());
  for (size_t k = 0; k < both; ++k)
    FileDifferences(plan.files[k], check.files[k], k < fileNames.size() ? fileNames[k] : "",
                    differences);
  if (plan.imageSectors != check.imageSectors)
    differences.push_back("the image has " + Dec(check.imageSectors) +
                          " sectors, but write --list writes " + Dec(plan.imageSectors));
  // The length compared is the boot area of the planned layout, not one read from the image.
  const int64_t boot =
      FirstBootAreaDifference(image, plan.layout, plan.bootContent.data(), plan.bootContent.size());
  if (boot >= 0)
    differences.push_back("the boot area differs from the one write --list writes, first at byte " +
                          Dec(boot));
  return differences;
}

}  // namespace imagegen
