// imagegen-cli extract: takes the files out of an image, or a chip's dump, with the list file
// that writes the same image again.
#include <cstdio>

#include "check/image_extract.h"
#include "cli/commands.h"
#include "cli/extract_comparison.h"
#include "cli/printing.h"
#include "cli/reading_settings.h"
#include "cli/terminal_progress.h"
#include "model/path_text.h"

namespace imagegen::cli {

namespace {

// Each word is offered to TakeDeviceOption first, and only what that leaves is sorted here into
// --force, "--" or one of the two paths. After "--" both option tests are skipped, so a folder
// named "-out" can be given as: extract -- chip.img -out. The UsageErrors thrown here reach
// ProgramMain, which exits with 2.
ExtractRequest ReadExtractRequest(ArgumentReader& args) {
  ExtractRequest request;
  DeviceOptions device;
  std::vector<std::string> words;
  bool optionsEnded = false;
  while (!args.done()) {
    if (!optionsEnded && TakeDeviceOption(args, device)) continue;
    const std::string word = args.Take();
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word == "--force") {
      request.force = true;
    } else if (!optionsEnded && !word.empty() && word[0] == '-') {
      // Only the first character is tested, so a lone "-" is refused too. An empty word passes on
      // as a path, and the empty() test has to come before word[0] is looked at.
      throw UsageError("unknown option '" + word + "' for extract");
    } else {
      words.push_back(word);
    }
  }
  if (words.size() != 2) throw UsageError("extract takes an image and a folder: extract IMAGE DIR");
  request.imagePath = words[0];
  request.folder = words[1];
  // The settings are worked out from the image as well as from the options, so this has to wait
  // until the word count has been checked and imagePath is known.
  request.settings = SettingsForReading(request.imagePath, device).settings;
  // A preset counts as giving the boot, just as --boot itself does.
  request.bootGiven = device.Given(DeviceOption::boot) || device.Given(DeviceOption::preset);
  return request;
}

// "3, 17-20, 96": the sectors of the ranges, the first few of them.
std::string SectorRanges(const std::vector<SectorRange>& ranges) {
  // A badly marked dump could have thousands of ranges, so the line is cut after 20. With 25
  // ranges the text ends in " and 5 more ranges".
  constexpr size_t kShown = 20;
  std::string text;
  for (size_t i = 0; i < ranges.size() && i < kShown; ++i) {
    text += i ? ", " : "";
    text += std::to_string(ranges[i].first);
    // A range of one sector is written as a single number: first 3 and last 3 give "3", while 17
    // and 20 give "17-20".
    if (ranges[i].last == ranges[i].first) continue;
    text += '-';  // appended in two steps: "-" + a string makes GCC 12 warn falsely (-Wrestrict)
    text += std::to_string(ranges[i].last);
  }
  if (ranges.size() > kShown)
    text += " and " + std::to_string(ranges.size() - kShown) + " more ranges";
  return text;
}

}  // namespace

// Prints nothing for an image without spare bytes, so a caller need not test for that first. It
// stands outside the unnamed namespace and can be called from other source files.
void PrintDumpFindings(const ImageCheck& check) {
  if (!check.spareDump) return;
  // The string built for the erased sectors is a temporary. It lives until the end of this whole
  // statement, so its c_str() stays valid while Print runs; stored in a pointer beforehand, it
  // would dangle.
  Print("Read as a dump of 528-byte sectors (512 data bytes and 16 spare bytes each)%s.\n",
        check.erasedSectorsAfter > 0 ? (", with " + std::to_string(check.erasedSectorsAfter) +
                                        " erased sectors after the image")
                                           .c_str()
                                     : "");
  // A count of 0 means that all spare bytes are 0xFF only if they were scanned, so without a scan
  // nothing is said about them.
  if (!check.spareBytesScanned) return;
  if (check.markedSpareSectors == 0) {
    Print("Every spare byte is 0xFF.\n");
    return;
  }
  Print("Spare bytes other than 0xFF in %lld sectors (not taken as data): %s\n",
        static_cast<long long>(check.markedSpareSectors),
        SectorRanges(check.markedSpareRanges).c_str());
}

// Returns 0 only when the list makes the same image. A refused image, a list that gives another
// image and a forced extraction from a damaged one each return 1.
int RunExtract(ArgumentReader& args) {
  ExtractRequest request = ReadExtractRequest(args);
  // write --list finds the player firmware where extract found it.
  request.compareList = [folder = request.settings.firmwareFolder](
                            const std::string& listPath, const std::vector<std::string>& names,
                            const ImageBytes& image, const ImageCheck& check) {
    // folder is a copy made when the callback was built, so the callback holds no reference into
    // request, the object that stores it.
    return CompareListWithImage(listPath, names, image, check, folder);
  };
  TerminalProgress terminal;
  const ExtractResult result = ExtractImage(request, terminal);
  // The progress display is ended before the first line of the result is printed.
  terminal.EndProgress();
  PrintDumpFindings(result.check);
  if (!result.extracted) {
    Print("FAULT: %s; nothing was taken out (--force takes out what can be read).\n",
          result.check.fault.c_str());
    return 1;
  }
  for (size_t i = 0; i < result.files.size(); ++i) {
    // A file whose 8.3 name is no plain file name shows that name beside the one it got.
    const std::string& shortName = result.shortNames[i];
    // A name that differs only by a final dot does not count as renamed: "README" for the 8.3 name
    // "README." gets no remark. shortNames runs parallel to files, with the same index for the
    // same file.
    const bool renamed = result.files[i] != shortName && result.files[i] + "." != shortName;
    Print("%s%s\n", PrintablePath(result.files[i]).c_str(),
          renamed ? ("  (8.3 name " + ShownShortName(shortName) + ")").c_str() : "");
  }
  if (!result.bootCodePath.empty())
    Print("Boot code: %s\n", PrintablePath(result.bootCodePath).c_str());
  if (!result.bootRecognition.empty()) Print("Boot area: %s.\n", result.bootRecognition.c_str());
  const std::string list = PrintablePath(result.listPath);
  if (result.sameImage) {
    Print("Extracted %d files from %s into %s; write --list %s makes the same image.\n",
          static_cast<int>(result.files.size()), PrintablePath(request.imagePath).c_str(),
          PrintablePath(request.folder).c_str(), list.c_str());
    return 0;
  }
  // The image is sound and its files were taken out, but the list would write something else. Each
  // reason gets a line of its own before the summary.
  if (result.check.ok()) {
    for (const std::string& sentence : result.differences)
      Print("Not the same: %s\n", sentence.c_str());
    Print("Extracted %d files from %s into %s; write --list %s does not make the same image.\n",
          static_cast<int>(result.files.size()), PrintablePath(request.imagePath).c_str(),
          PrintablePath(request.folder).c_str(), list.c_str());
    return 1;
  }
  // What remains is a damaged image whose readable files were taken out all the same. The fault
  // and the files left behind are printed before the summary, and the exit status stays 1.
  Print("FAULT: %s\n", result.check.fault.c_str());
  for (const std::string& sentence : result.notTaken)
    Print("Not taken out: %s\n", sentence.c_str());
  Print(
      "Extracted %d files that could be read from the damaged image %s into %s; %s lists them, "
      "but does not make the same image.\n",
      static_cast<int>(result.files.size()), PrintablePath(request.imagePath).c_str(),
      PrintablePath(request.folder).c_str(), list.c_str());
  return 1;
}

}  // namespace imagegen::cli
