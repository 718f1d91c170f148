// extract on any bytes, read as an image or as a dump of 528-byte sectors, with and without
// --force: no file ever appears outside the folder it extracts into, not through a link in that
// folder either, and when it says that its list makes the same image, writing that list gives
// the very bytes of the image. The input's last byte chooses the device (bits 0-1), a dump
// (bit 2) with erased sectors after it (bit 3), and --force (bit 4); the bytes before it are the
// image.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "check/image_extract.h"
#include "cli/extract_comparison.h"
#include "fuzz_settings.h"
#include "model/device_options.h"
#include "model/errors.h"
#include "model/image_list_file.h"
#include "output/image_writer.h"

namespace {

namespace fs = std::filesystem;

struct EpochClock : imagegen::ReportClock {
  std::tm Now() const override { return std::tm{}; }
};

// The scratch folder of this process: the image, and deeper down the folder extracted into,
// with a folder beside it that a link in it leads to.
struct Scratch {
  Scratch() {
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    root = base / ("extract-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  fs::path root;
  fs::path image() const { return root / "input.img"; }
  fs::path sandbox() const { return root / "a"; }
  fs::path elsewhere() const { return sandbox() / "elsewhere"; }
  fs::path folder() const { return sandbox() / "b" / "out"; }
  fs::path rewritten() const { return root / "rewritten.img"; }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "extract_fuzz: %s: %s\n", what, detail.c_str());
  std::abort();
}

// The folders and the link as each run begins with them: out holds one link, named as the
// part of an entry's name before a "/" would be, to a folder outside it.
void PrepareSandbox(const Scratch& s) {
  fs::remove_all(s.sandbox());
  fs::create_directories(s.elsewhere());
  fs::create_directories(s.folder());
  fs::create_directory_symlink(s.elsewhere(), s.folder() / "ABCDEFGH.");
}

// Every name under the sandbox must be one that PrepareSandbox made, or a file of out.
void CheckNothingOutside(const Scratch& s) {
  for (auto it = fs::recursive_directory_iterator(s.sandbox());
       it != fs::recursive_directory_iterator(); ++it) {
    const fs::path& path = it->path();
    if (path == s.elsewhere() || path == s.folder() || path == s.folder().parent_path()) continue;
    if (path.parent_path() == s.folder()) {
      if (it->is_symlink() && path.filename() != "ABCDEFGH.")
        Fail("a link appeared in the folder", path);
      if (!it->is_symlink() && !it->is_regular_file())
        Fail("something other than a file in the folder", path);
      continue;
    }
    Fail("a file appeared outside the folder", path);
  }
  if (!fs::is_symlink(s.folder() / "ABCDEFGH.")) Fail("the link in the folder was replaced", "");
  // Beside the sandbox only the image and the rewritten one with its report.
  for (const auto& entry : fs::directory_iterator(s.root)) {
    const fs::path& path = entry.path();
    if (path != s.sandbox() && path != s.image() && path != s.rewritten() &&
        path != s.rewritten().string() + ".report.txt")
      Fail("a file appeared outside the folder", path);
  }
}

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The list written again must give the image's bytes: a plain image's own, a dump's data bytes
// up to the image's end.
void CheckSameImage(const Scratch& s, const imagegen::ExtractResult& result,
                    const std::string& image, bool dump) {
  const imagegen::ImageListFile listFile = imagegen::ReadImageListFile(result.listPath);
  const imagegen::DeviceSettings settings = imagegen::ApplyDeviceOptions({}, listFile.settings);
  imagegen::ImageList list;
  imagegen::DeviceLayout layout;
  imagegen::RecalcLayout(settings, list, layout);
  imagegen::AddListedFiles(listFile, list, layout, imagegen::NoProgress(),
                           imagegen::Measuring::bySize);
  imagegen::WriteImage({s.rewritten().string(), settings, list}, EpochClock());
  std::string expected;
  if (!dump) {
    expected = image;
  } else {
    for (int64_t sector = 0; sector < result.check.imageSectors; ++sector)
      expected.append(image, size_t(sector * 528), 512);
  }
  if (ReadWhole(s.rewritten()) != expected)
    Fail("extract said the same image, but its list writes other bytes", result.listPath);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[size - 1];
  const bool dump = choice & 4, erasedAfter = choice & 8, force = choice & 16;
  std::string image(reinterpret_cast<const char*>(data), size - 1);
  if (dump) {
    // Each sector's 512 data bytes followed by 16 spare bytes of 0xFF; a short last sector is
    // left short.
    std::string sectors;
    for (size_t at = 0; at < image.size(); at += 512) {
      sectors.append(image, at, 512);
      if (at + 512 <= image.size()) sectors.append(16, '\xFF');
    }
    if (erasedAfter) sectors.append(528 * 3, '\xFF');
    image = sectors;
  }
  Scratch& s = TheScratch();
  PrepareSandbox(s);
  std::ofstream(s.image(), std::ios::binary | std::ios::trunc)
      .write(image.data(), std::streamsize(image.size()));

  imagegen::ExtractRequest request;
  request.imagePath = s.image().string();
  request.folder = s.folder().string();
  request.settings = imagegen::fuzz::FuzzDevice(choice & 3);
  request.force = force;
  request.compareList = [](const std::string& listPath, const std::vector<std::string>& names,
                           const imagegen::ImageBytes& bytes, const imagegen::ImageCheck& check) {
    return imagegen::CompareListWithImage(listPath, names, bytes, check, "");
  };
  imagegen::ExtractResult result;
  try {
    result = imagegen::ExtractImage(request, imagegen::NoProgress());
  } catch (const imagegen::UserError&) {
  } catch (const imagegen::FileError&) {
  }
  CheckNothingOutside(s);
  if (result.sameImage) {
    if (!result.check.ok() || !result.notTaken.empty() || !result.differences.empty())
      Fail("the same image claimed beside a fault", result.check.fault);
    CheckSameImage(s, result, image, result.check.spareDump);
  }
  return 0;
}
