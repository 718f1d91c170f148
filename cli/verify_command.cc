// imagegen-cli verify: reads an image back and checks it before it is burned.
#include <algorithm>
#include <cstdio>

#include "check/extract_names.h"
#include "check/image_check.h"
#include "cli/commands.h"
#include "cli/printing.h"
#include "cli/reading_settings.h"
#include "cli/song_decode.h"
#include "cli/terminal_progress.h"
#include "model/directory_listing.h"
#include "model/image_list.h"
#include "model/image_list_file.h"
#include "model/path_text.h"
#include "model/short_name.h"
#include "model/source_file.h"
#include "os/directory.h"

namespace imagegen::cli {

namespace {

// What verify was asked for: filled by ReadVerifyRequest, then read by VerifyAsAsked and
// RunVerify. An empty listPath or comparedImage means that the option was not given.
struct VerifyRequest {
  DeviceOptions device;
  std::string imagePath;
  std::vector<std::string> sources;
  // From --files on, plain words are sources and no longer the image.
  bool filesGiven = false;
  std::string listPath;       // an image list file that gives the settings and the sources
  bool decode = false;        // every song decoded to its end as well
  std::string comparedImage;  // an image that the file, a chip read back, must hold
};

// Tries each word as a device option, then as one of verify's own, then as a plain word. What
// depends on several options together is tested after the loop, so that their order does not
// matter there.
VerifyRequest ReadVerifyRequest(ArgumentReader& args) {
  VerifyRequest request;
  // The reader has such a flag too but does not show it. Without this one, a file named "--size"
  // after "--" would still be taken for the option.
  bool optionsEnded = false;
  while (!args.done()) {
    if (!optionsEnded && TakeDeviceOption(args, request.device)) continue;
    const std::string word = args.Take();
    if (!optionsEnded && word == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && word == "--files") {
      request.filesGiven = true;
    } else if (!optionsEnded && word == "--list") {
      request.listPath = args.TakeValue(word);
    } else if (!optionsEnded && word == "--decode") {
      // "--decode=yes" gets past this line, but the value is left in the reader and the next Peek
      // refuses it.
      request.decode = true;
    } else if (!optionsEnded && word == "--compare") {
      request.comparedImage = args.TakeValue(word);
    } else if (!optionsEnded && !word.empty() && word[0] == '-') {
      // A file whose name begins with "-" has to come after "--".
      throw UsageError("unknown option '" + word + "' for verify");
    } else if (request.filesGiven) {
      // Tested before the image's name, so the image must stand before --files: "verify --files a
      // b" makes both words sources and then fails for want of an image.
      request.sources.push_back(word);
    } else if (request.imagePath.empty()) {
      request.imagePath = word;
    } else {
      throw UsageError("verify takes one image, but '" + word +
                       "' follows it; put source files after --files");
    }
  }
  if (request.imagePath.empty()) throw UsageError("verify needs the image's name: verify IMAGE");
  if (request.filesGiven && request.sources.empty())
    throw UsageError("--files needs the source files, in the order they were written");
  if (request.filesGiven && !request.listPath.empty())
    throw UsageError("verify takes the source files from --list or from --files, not both");
  return request;
}

// The files in the order write adds them: a directory's files sorted as add all takes them.
std::vector<std::string> ExpandSources(const std::vector<std::string>& paths) {
  // Each directory gives way to its files in its own place: "a", a folder holding "b" and "c",
  // then "d" become a, b, c, d. Duplicates stay.
  std::vector<std::string> files;
  for (const std::string& path : paths) {
    if (IsDirectory(path)) {
      for (const std::string& name : ListImageFiles(path))
        files.push_back(os::JoinPath(path, name));
    } else {
      files.push_back(path);
    }
  }
  return files;
}

void PrintFileTable(const ImageCheck& check) {
  if (check.files.empty()) return;
  // The names as a terminal shows them, each padded by the columns it takes there (its bytes
  // are not all one column each), and the column as wide as the widest.
  std::vector<std::string> names;
  // The least width; a longer name widens the column for all rows.
  size_t width = 12;
  for (const CheckedFile& f : check.files) {
    names.push_back(ShownShortName(f.shortName));
    width = std::max(width, DisplayWidth(names.back()));
  }
  Print("%5s  %s  %13s  %12s  %8s  %10s\n", "#", PaddedToWidth("ShortName", width).c_str(),
        "First cluster", "First sector", "Sectors", "Bytes");
  for (size_t i = 0; i < check.files.size(); ++i) {
    const CheckedFile& f = check.files[i];
    // The casts fit %lld on platforms where int64_t is a plain long.
    Print("%5d  %s  %13u  %12lld  %8lld  %10u\n", f.position,
          PaddedToWidth(names[i], width).c_str(), f.firstCluster,
          static_cast<long long>(f.firstSector), static_cast<long long>(f.sectors), f.size);
  }
}

// Serves both to compare and to report, so a message shows the very numbers that differed.
std::string Numbers(int64_t firstCluster, int64_t firstSector, int64_t sectors, int64_t bytes) {
  return "first cluster " + std::to_string(firstCluster) + ", first sector " +
         std::to_string(firstSector) + ", " + std::to_string(sectors) + " sectors and " +
         std::to_string(bytes) + " bytes";
}

// The first way in which the files the check read back differ from those the write planned;
// empty when they agree. The check reads the image on its own, so a disagreement is a fault of
// the writer.
std::string DisagreementWithPlan(const ImageCheck& check, const ImagePlan& plan) {
  // Has to come first: the loop below uses the plan's indexes on check.files, which is in range
  // only when the counts are equal.
  if (check.files.size() != plan.files.size())
    return "The image holds " + std::to_string(check.files.size()) +
           " files, but the write planned " + std::to_string(plan.files.size());
  if (check.imageSectors != plan.imageSectors)
    return "The image is " + std::to_string(check.imageSectors) +
           " sectors long, but the write planned " + std::to_string(plan.imageSectors);
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const CheckedFile& found = check.files[i];
    const PlannedFile& planned = plan.files[i];
    // Brought into printable form first, because it is compared as text with the name that the
    // check reports.
    const std::string plannedName = PrintablePath(ShortNameShown(planned.shortName));
    const std::string foundNumbers =
        Numbers(found.firstCluster, found.firstSector, found.sectors, found.size);
    const std::string plannedNumbers =
        Numbers(planned.firstCluster, planned.firstSector, planned.sectors, planned.bytes);
    if (found.shortName != plannedName || foundNumbers != plannedNumbers)
      return "File " + std::to_string(i + 1) + " is " + found.shortName + " with " + foundNumbers +
             " on the image, but the write planned " + plannedName + " with " + plannedNumbers;
  }
  return "";
}

}  // namespace

// Prints the file table and the findings, then one verdict: 0 for a sound image, 1 for a fault. A
// null plan skips the comparison with what the write planned, and absent sources leave the claim
// about them out of the OK line.
int CheckWrittenImage(const std::string& imagePath, const DeviceSettings& settings,
                      const std::optional<std::vector<std::string>>& sources,
                      TerminalProgress& terminal, const ImagePlan* plan, bool decode,
                      const CheckOptions& options) {
  ImageCheck check = CheckImage(imagePath, settings, sources, terminal, options);
  // Closes the bar's line before the table goes out.
  terminal.EndProgress();
  PrintFileTable(check);
  PrintDumpFindings(check);
  if (!check.spareDump && check.erasedSectorsAfter > 0)
    Print("Read as a whole chip read back: %lld erased sectors follow the image.\n",
          static_cast<long long>(check.erasedSectorsAfter));
  // Only an image that passed is held against the plan, so a fault found by the check is not
  // overwritten. A disagreement becomes the check's own fault, and the test below reports both
  // kinds alike.
  if (check.ok() && plan) check.fault = DisagreementWithPlan(check, *plan);
  if (!check.ok()) {
    Print("FAULT: %s; do not burn this image.\n", check.fault.c_str());
    return 1;
  }
  const std::string names = check.namesComparedWith.empty()
                                ? "names not compared: no --files and no report beside the image"
                                : "names compared with " + check.namesComparedWith;
  // A dump is named ahead of a spare copy, so for a dump the line says nothing of a copy.
  Print("OK: %s is sound: %d files in %lld sectors%s%s; %s; boot area compared with %s.\n",
        PrintablePath(imagePath).c_str(), static_cast<int>(check.files.size()),
        static_cast<long long>(check.imageSectors),
        sources && !sources->empty() ? ", each the same as its source" : "",
        check.spareDump          ? ", read through the data bytes of the dump"
        : check.spareCopyChecked ? ", and the spare copy agrees"
                                 : ", no spare copy beside it",
        names.c_str(), check.bootContent.c_str());
  // Runs last and only on an image found sound. The OK line is already out by then, so a song that
  // breaks off adds a FAULT line after it and turns the status to 1.
  if (decode && DecodeImageSongs(imagePath, check, terminal) > 0) {
    Print(
        "FAULT: not every file on the image plays to its end; the player will not play "
        "them whole.\n");
    return 1;
  }
  return 0;
}

namespace {

// Gets the settings and sources in one of two ways, from the image itself or from a list file, and
// ends in CheckWrittenImage with no plan, since nothing was written in this run.
int VerifyAsAsked(const VerifyRequest& request) {
  // A whole chip read back (read-chip) is the image followed by erased sectors.
  CheckOptions options;
  options.erasedTailAllowed = true;
  if (request.listPath.empty()) {
    const FoundSettings found = SettingsForReading(request.imagePath, request.device);
    options.bootContentFromImage = found.bootCodeUnnamed;
    TerminalProgress terminal;
    // Stays without a value unless --files was given, which tells "no sources named" apart from a
    // list of them.
    std::optional<std::vector<std::string>> sources;
    if (request.filesGiven) sources = ExpandSources(request.sources);
    return CheckWrittenImage(request.imagePath, found.settings, sources, terminal, nullptr,
                             request.decode, options);
  }
  // The list stands in for SettingsForReading, so no line on the settings' origin is printed here,
  // and bootContentFromImage keeps its default. Options on the command line still go over the
  // list's settings.
  const ImageListFile listFile = ReadImageListFile(request.listPath, request.device);
  std::vector<std::string> sources;
  // Keeps the list's order.
  for (const ListedFile& listed : listFile.files) sources.push_back(listed.path);
  TerminalProgress terminal;
  return CheckWrittenImage(request.imagePath,
                           ResolveDeviceOptions(request.device, listFile.settings), sources,
                           terminal, nullptr, request.decode, options);
}

}  // namespace

int RunVerify(ArgumentReader& args) {
  const VerifyRequest request = ReadVerifyRequest(args);
  const int status = VerifyAsAsked(request);
  // The comparison with another image is made only after the check has passed; its result is then
  // the command's status.
  if (status != 0 || request.comparedImage.empty()) return status;
  return CompareChipWithImage(request.imagePath, request.comparedImage);
}

}  // namespace imagegen::cli
