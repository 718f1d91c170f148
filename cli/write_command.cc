// imagegen-cli write: the three files of "Write Image File", from files and directories.
#include <cstdio>

#include "cli/commands.h"
#include "cli/printing.h"
#include "cli/song_check.h"
#include "cli/terminal_progress.h"
#include "model/directory_listing.h"
#include "model/image_list.h"
#include "model/image_list_file.h"
#include "model/megabytes_text.h"
#include "model/path_text.h"
#include "model/player_firmware.h"
#include "model/source_file.h"
#include "os/directory.h"
#include "os/system_error.h"
#include "output/build_report.h"
#include "output/image_plan.h"
#include "output/image_writer.h"
#include "output/spare_image.h"

namespace imagegen::cli {

namespace {

struct WriteRequest {
  DeviceOptions device;
  std::string imagePath;
  std::vector<std::string> sources;
  std::string listPath;  // an image list file in place of the sources
  bool dryRun = false;
  bool verify = false;
  bool strict = false;  // a file the player will not play is an error, not a warning
};

WriteRequest ReadWriteRequest(ArgumentReader& args) {
  WriteRequest request;
  bool optionsEnded = false;
  while (!args.done()) {
    if (!optionsEnded && TakeDeviceOption(args, request.device)) continue;
    const std::string word = args.Take();
    if (optionsEnded || word.empty() || word[0] != '-') {
      request.sources.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "-o" || word == "--output") {
      request.imagePath = args.TakeValue(word);
    } else if (word == "--list") {
      request.listPath = args.TakeValue(word);
    } else if (word == "--dry-run") {
      request.dryRun = true;
    } else if (word == "--verify") {
      request.verify = true;
    } else if (word == "--strict") {
      request.strict = true;
    } else {
      throw UsageError("unknown option '" + word + "' for write");
    }
  }
  if (request.imagePath.empty() && !request.dryRun)
    throw UsageError("write needs the image's name: -o IMAGE");
  if (!request.listPath.empty() && !request.sources.empty())
    throw UsageError("write takes its files from --list or from the command line, not both; '" +
                     request.sources[0] + "' follows --list");
  return request;
}

// Adds every source in order, a directory as add all does; after a refusal, prints it as the
// error and returns false.
bool AddSources(const std::vector<std::string>& sources, ImageList& list, DeviceLayout& layout,
                Measuring measuring) {
  for (const std::string& source : sources) {
    const int before = list.count();
    if (KindOfFile(source) == FileKind::directory) {
      const std::vector<std::string> names = ListImageFiles(source);
      const AddResult added = AddAllFiles(source, names, list, layout, NoProgress(), measuring);
      if (added) continue;
      PrintError(added.refusal + ": " + os::JoinPath(source, names[list.count() - before]) +
                 " was not added");
      return false;
    }
    if (const AddResult added = AddOneFile(source, list, layout, measuring); !added) {
      PrintError(added.refusal + ": " + source + " was not added");
      return false;
    }
  }
  return true;
}

// The listed files that are files on disk; a file of an opened image has no path to read.
std::vector<std::string> PathsOnDisk(const ImageList& list) {
  std::vector<std::string> paths;
  for (int i = 0; i < list.count(); ++i) {
    if (!list.entry(i).inImage()) paths.emplace_back(list.entry(i).path);
  }
  return paths;
}

void PrintList(const ImageList& list) {
  for (int i = 0; i < list.count(); ++i)
    Print("%-12s  %s\n", ShortNameShown(list.entry(i).shortName).c_str(),
          PrintablePath(list.entry(i).path).c_str());
}

// The window shows a message for a missing boot code file and writes on; a script has no one
// to read it, and an image without its boot code must not come out of it as a success.
void RefuseMissingBootFile(const DeviceSettings& settings) {
  if (settings.bootChoice == BootChoice::bootFile &&
      KindOfFile(settings.bootFileName) == FileKind::missing)
    throw FileError(kMissingBootFileMessage, settings.bootFileName,
                    "give --boot with the boot code file, or --boot empty for an image "
                    "without boot code",
                    os::SystemErrorFor(std::errc::no_such_file_or_directory));
}

void WarnOf(const std::vector<WriteNotice>& notices, TerminalProgress& terminal) {
  for (const WriteNotice& notice : notices) terminal.Warn(notice.text);
}

// The list file and what it names are inputs that the write must not replace; named by the
// list's lines, as the other faults of a list are.
void RefuseListInputsAmongOutputs(const std::string& imagePath, const ImageListFile& listFile,
                                  const DeviceSettings& settings) {
  std::vector<WriteInput> inputs = {{listFile.fileName, "The list file " + listFile.fileName}};
  if (settings.bootChoice == BootChoice::bootFile)
    inputs.push_back({settings.bootFileName, "The boot code file " + settings.bootFileName});
  for (const ListedFile& file : listFile.files)
    inputs.push_back({file.path, listFile.fileName + ":" + std::to_string(file.line) +
                                     ": the listed file " + file.path});
  RefuseInputsAmongOutputs(imagePath, inputs);
}

}  // namespace

int RunWrite(ArgumentReader& args) {
  const WriteRequest request = ReadWriteRequest(args);
  ImageListFile listFile;
  if (!request.listPath.empty()) listFile = ReadImageListFile(request.listPath, request.device);
  const DeviceSettings settings = ResolveDeviceOptions(request.device, listFile.settings);
  DeviceLayout layout;
  ImageList list;
  TerminalProgress terminal;

  RefuseMissingBootFile(settings);
  FirmwareForWrite(settings);  // a built-in player without its firmware, before any file is read
  if (!request.listPath.empty() && !request.dryRun)
    RefuseListInputsAmongOutputs(request.imagePath, listFile, settings);
  RecalcLayout(settings, list, layout);
  // A write reads every file as it copies it, and a file that cannot be read then stops it with
  // nothing left behind: adding takes each file's size alone, so that its bytes are read once. A
  // dry run has no copy to find such a file, and reads each one through as the window does.
  const Measuring measuring = request.dryRun ? Measuring::readThrough : Measuring::bySize;
  if (request.listPath.empty()) {
    if (!AddSources(request.sources, list, layout, measuring)) return 1;
  } else {
    AddListedFiles(listFile, list, layout, NoProgress(), measuring);
  }
  PrintList(list);
  if (request.dryRun) {
    const SongTotals songs = WarnOfSongsThatWillNotPlay(PathsOnDisk(list), request.strict);
    RefuseSongsThatWillNotPlay(songs.notPlaying, request.strict);
    const ImagePlan plan = PlanImage({request.imagePath, settings, list});
    WarnOf(plan.notices, terminal);
    Print(
        "Disk Start Sector: %d\nFAT Start Sector: %d\nFAT Sectors: %d\n"
        "Root Start Sector: %d\nRoot Sectors: %d\nData Start Sector: %d\n",
        plan.layout.diskStartSector, plan.layout.fatStartSector, plan.layout.fatSectors,
        plan.layout.rootStartSector, plan.layout.rootSectors, plan.dataStartSector);
    Print("Image: %d sectors (%s MB); free space: %d sectors (%s MB)\n", plan.imageSectors,
          MegabytesText(plan.imageSectors, 2).c_str(), plan.layout.freeSectors,
          MegabytesText(plan.layout.freeSectors, 2).c_str());
    Print("Dry run: the image can be written.\n%s\n", audio::PlayingTimeLine(songs).c_str());
    return 0;
  }

  // Each file's pages are checked as the write copies it, so that it is read once.
  SongCheckDuringCopy songCheck(list, request.strict, terminal);
  const ImageRequest image{request.imagePath, settings, list, terminal, &songCheck};
  const SystemClock clock;
  ImageFilesWrite write(request.imagePath);
  if (const std::optional<WriteNotice> leftovers = write.LeftoversNotice())
    WarnOf({*leftovers}, terminal);
  const ImagePlan plan = PlanImage(image);
  WarnOf(plan.notices, terminal);
  write.Write(image, plan, clock);
  terminal.EndProgress();
  // The player firmware is the user's: the line says which file went into the image.
  const std::string firmware =
      plan.firmware ? "; player firmware " + plan.firmware->Traced() : std::string();
  Print("Wrote %s (%d sectors, %s MB), %s and %s%s\n", request.imagePath.c_str(), plan.imageSectors,
        MegabytesText(plan.imageSectors, 2).c_str(), ReportPath(request.imagePath).c_str(),
        SparePath(request.imagePath).c_str(), firmware.c_str());
  Print("%s\n", audio::PlayingTimeLine(songCheck.totals()).c_str());
  if (request.verify) {
    std::vector<std::string> sources;
    for (int i = 0; i < list.count(); ++i) sources.emplace_back(list.entry(i).path);
    return CheckWrittenImage(request.imagePath, settings, sources, terminal, &plan);
  }
  return 0;
}

}  // namespace imagegen::cli
