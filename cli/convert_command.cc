// imagegen-cli convert: sound files of any common kind made into the player's Ogg Vorbis songs,
// on every core, at a quality given or at the highest that fits the device.
#include <algorithm>
#include <atomic>
#include <cstdio>

#include "audio/audio_facts.h"
#include "audio/conversion_run.h"
#include "audio/parallel_jobs.h"
#include "audio/song_batch.h"
#include "audio/song_converter.h"
#include "audio/sound_decoder.h"
#include "cli/commands.h"
#include "cli/printing.h"
#include "cli/terminal_progress.h"
#include "model/device_room.h"
#include "model/directory_listing.h"
#include "model/image_list_file.h"
#include "model/integer_text.h"
#include "model/output_file.h"
#include "model/path_text.h"
#include "model/source_file.h"
#include "os/directory.h"

namespace imagegen::cli {

namespace {

using audio::FitProbe;
using audio::FitResult;
using audio::kQualitySteps;
using audio::QualityOfStep;
using audio::QualityText;
using Song = audio::SongJob;

// The choices of one convert run. qualityGiven and deviceGiven record that an option was used,
// which the values alone cannot tell: a quality of 3 may be the default or typed.
struct ConvertRequest {
  std::vector<std::string> inputs;
  std::string folder;
  audio::ConvertSettings settings;
  double quality = 3;  // oggenc's default
  bool qualityGiven = false;
  bool force = false;
  bool fit = false;
  bool keepWhatPlays = false;  // a damaged input converted as far as it plays is no failure
  DeviceOptions device;
  bool deviceGiven = false;
  std::string listPath;
  int jobs = audio::CoreCount();
};

double ReadQuality(const std::string& text) {
  return ReadDecimalNumber("--quality", text, audio::kLowestQuality, audio::kHighestQuality,
                           "a number from -1 to 10 (as 4 or 4.5)");
}

// Collects any number of inputs, mixed freely with options. Which options go together is tested
// only after the loop, so their order does not matter.
ConvertRequest ReadConvertRequest(ArgumentReader& args) {
  ConvertRequest request;
  bool optionsEnded = false;
  while (!args.done()) {
    // Device options are offered the arguments before a word is taken, since TakeDeviceOption
    // takes its own words. After "--" this is skipped, so a file named like a device option is
    // still an input.
    if (!optionsEnded && TakeDeviceOption(args, request.device)) {
      request.deviceGiven = true;
      continue;
    }
    const std::string word = args.Take();
    if (optionsEnded || word.empty() || word[0] != '-') {
      // A folder stands for the files listed in it, and its own name is not kept. A folder that
      // lists none adds nothing, so if it is the sole input the run ends with the error for
      // missing inputs below.
      if (KindOfFile(word) == FileKind::directory) {
        for (const std::string& name : ListImageFiles(word))
          request.inputs.push_back(os::JoinPath(word, name));
      } else {
        request.inputs.push_back(word);
      }
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "-o") {
      request.folder = args.TakeValue(word);
    } else if (word == "--rate") {
      request.settings.sampleRate = ReadWholeNumber(word, args.TakeValue(word), 8000, 192000,
                                                    "a sample rate from 8000 to 192000 Hz");
    } else if (word == "--channels") {
      request.settings.channels = ReadWholeNumber(word, args.TakeValue(word), 1, 2, "1 or 2");
    } else if (word == "--quality") {
      request.quality = ReadQuality(args.TakeValue(word));
      request.qualityGiven = true;
    } else if (word == "--jobs") {
      request.jobs = ReadWholeNumber(word, args.TakeValue(word), 1, 1024, "a number of cores");
    } else if (word == "--force") {
      request.force = true;
    } else if (word == "--fit") {
      request.fit = true;
    } else if (word == "--keep-what-plays") {
      request.keepWhatPlays = true;
    } else if (word == "--list") {
      request.listPath = args.TakeValue(word);
    } else {
      throw UsageError("unknown option '" + word + "' for convert");
    }
  }
  if (request.inputs.empty())
    throw UsageError("convert takes the sound files to convert: convert IN... -o DIR");
  if (request.folder.empty()) throw UsageError("convert needs the folder for the songs: -o DIR");
  // Refused even when the quality typed equals the default, because the fit would override it.
  if (request.fit && request.qualityGiven)
    throw UsageError("--fit chooses the quality itself; leave out --quality");
  // Only RoomOnDevice uses these values, and it runs only with --fit; without this test they would
  // be ignored silently.
  if (!request.fit && (request.deviceGiven || !request.listPath.empty()))
    throw UsageError("device options and --list are for --fit; add --fit or leave them out");
  return request;
}

// The bar for an encode of the songs at quality, on the terminal.
void ShowEncoding(TerminalProgress& terminal, const std::string& label,
                  const audio::BatchProgress& progress) {
  // Counted in thousandths of a song, so the bar can move while a song is still being encoded: 2.5
  // songs of 10 give 2500 of 10000. The text beside it counts finished files only.
  terminal.ShowProgress(
      label.c_str(), int64_t(progress.songsDone * 1000), int64_t(progress.count) * 1000,
      std::to_string(progress.finished) + "/" + std::to_string(progress.count) + " files");
}

// "2 channels, 44100 Hz, quality 3, 3:05.250, 2954321 bytes"; a song kept as it was says so
// in place of its quality.
std::string Describe(const Song& song) {
  const audio::PreparedSong& s = song.shape;
  const std::string quality =
      song.kept ? "kept as it is (Ogg Vorbis already)" : "quality " + QualityText(song.quality);
  // The playing time is worked out in milliseconds: 8169525 frames at 44100 Hz give 185250, shown
  // as 3:05.250. A sample rate of 0 gives a time of 0 instead of a division by zero.
  return std::to_string(s.channels) + (s.channels == 1 ? " channel, " : " channels, ") +
         std::to_string(s.sampleRate) + " Hz, " + quality + ", " +
         audio::PlayingTimeText(s.sampleRate ? s.frames * 1000 / s.sampleRate : 0) + ", " +
         std::to_string(song.bytes) + " bytes";
}

// The device's room for the songs, after the files of the list: free sectors as the window
// would leave them, counted as adding each file in turn counts them.
audio::FitRoom RoomOnDevice(const ConvertRequest& request) {
  // Without --list this stays empty, so no files are added and the room is that of an empty device
  // with the settings from the options.
  ImageListFile listFile;
  if (!request.listPath.empty()) listFile = ReadImageListFile(request.listPath, request.device);
  const DeviceSettings settings = ResolveDeviceOptions(request.device, listFile.settings);
  DeviceLayout layout;
  ImageList list;
  // The layout is first worked out for an empty list; AddListedFiles then takes list and layout
  // together, and the room is measured after the last file added.
  RecalcLayout(settings, list, layout);
  AddListedFiles(listFile, list, layout, NoProgress(), Measuring::bySize);
  return audio::RoomAfter(layout, list.count());
}

// What the fit found: the quality chosen, the bytes and the room left, and why the step above
// does not fit; or why none does. Returns false when none does.
bool SayFit(const audio::FitOutcome& outcome, const audio::FitRoom& room) {
  // A negative step means that no quality fits. Otherwise step is the quality chosen and next
  // describes the step above it, which may lie past the last one.
  const FitResult& result = outcome.result;
  if (result.step < 0) {
    PrintError("the songs " + audio::NoFitReason(result));
    return false;
  }
  const FitProbe& above = result.next;
  const std::string next =
      above.step >= kQualitySteps
          ? "the highest quality"
          : "quality " + QualityText(QualityOfStep(above.step)) + " does not fit";
  Print("Fit: quality %s, %lld bytes in %zu files, %lld bytes free on the device; %s\n",
        QualityText(QualityOfStep(result.step)).c_str(), (long long)outcome.bytes, outcome.songs,
        (long long)(outcome.freeSectors * kSectorBytes), next.c_str());
  // When the highest quality was chosen there is no step above to explain, and above holds no
  // quality that could be named.
  if (above.step < kQualitySteps) {
    // Why the step above does not fit: its bytes against the room the songs have.
    const int64_t over = above.bytes - room.bytes;
    // encoded tells whether the bytes come from a full encode or from an estimate, and the wording
    // keeps the two apart.
    const std::string how =
        above.encoded ? "takes " + std::to_string(above.bytes) + " bytes"
                      : "would take about " + std::to_string(above.bytes) +
                            " bytes (measured on pieces of the songs, scaled by the encode at "
                            "quality " +
                            QualityText(QualityOfStep(result.step)) + ")";
    // Bytes alone do not decide the fit. With 1000000 bytes of room, 1200000 is reported as 200000
    // too many, while 990000 makes over negative and the sectors are named as the reason; so does
    // an exact match.
    const std::string against =
        over > 0 ? std::to_string(over) + " bytes more than the " + std::to_string(room.bytes) +
                       " bytes of room"
                 : "more sectors than the " + std::to_string(room.bytes) +
                       " bytes of room hold, with each file's last sector and its directory "
                       "entries";
    Print("Quality %s %s, %s\n", QualityText(QualityOfStep(above.step)).c_str(), how.c_str(),
          against.c_str());
  }
  return true;
}

// The folder for the songs, made when it is missing and its parent is there.
void MakeOutputFolder(const std::string& folder) {
  // Makes one level only: for "a/b" with "a" missing it throws, so a mistyped path does not leave
  // a chain of new folders. A folder already there is used as it is.
  const FileKind kind = KindOfFile(folder);
  if (kind == FileKind::directory) return;
  if (kind != FileKind::missing)
    throw UserError(PrintablePath(folder) +
                    " is not a folder; name the folder for the songs with -o");
  const std::string parent = FolderOf(folder);
  if (KindOfFile(parent) != FileKind::directory)
    throw UserError("The output folder " + PrintablePath(folder) +
                    " does not exist, and neither does the folder it would be made in, " +
                    PrintablePath(parent) + "; make it first or name another with -o");
  if (const std::error_code error = os::MakeFolder(folder)) throw FileError(error, folder);
}

}  // namespace

// Returns 0 when each song was converted, or was cut short with --keep-what-plays given. A song's
// own error does not stop the run here but is kept in the song and reported at the end; a name
// clash or a bad output folder throws and ends it.
int RunConvert(ArgumentReader& args) {
  const ConvertRequest request = ReadConvertRequest(args);
  // Comes before the songs are named, so a folder made here stays behind when a name clash ends
  // the run.
  MakeOutputFolder(request.folder);
  std::vector<Song> songs;
  const std::string clash = audio::NameSongs(songs, request.inputs, request.folder);
  if (!clash.empty()) throw UsageError(clash);
  // The refusal is stored before the conversion starts, so RunConversion receives the song with
  // its error already set.
  for (Song& song : songs)
    song.error = audio::OutputRefusal(song, request.force, "add --force to replace it");
  TerminalProgress terminal;
  const std::atomic<bool> never{false};  // the terminal's Ctrl+C ends the program instead
  // Worked out before any encoding, so a bad list or device option ends the run early. Without
  // --fit the empty room is passed along but SayFit never reads it.
  const audio::FitRoom room = request.fit ? RoomOnDevice(request) : audio::FitRoom{};
  audio::ConversionWatch watch;
  // Captures terminal and request by reference, which holds because both live until RunConvert
  // returns. With --fit the label names the quality being tried, as the bar starts anew for other
  // qualities.
  watch.tick = [&](double quality, const audio::BatchProgress& progress) {
    ShowEncoding(terminal, request.fit ? "q " + QualityText(quality) : "convert", progress);
  };
  if (request.fit) {
    // Set only with --fit. It ends the bar first so that each quality tried keeps a line of its
    // own.
    watch.probe = [&](const FitProbe& made) {
      terminal.EndProgress();
      Print("Quality %s: %lld bytes, %s\n", QualityText(QualityOfStep(made.step)).c_str(),
            (long long)made.bytes, made.fits ? "fits" : "does not fit");
    };
  }
  const audio::ConversionOutcome outcome = audio::RunConversion(
      songs, {request.settings, request.quality, request.fit, request.jobs, request.force}, room,
      never, watch);
  if (!request.fit) terminal.EndProgress();
  // SayFit prints, so the short circuit matters: without --fit it is not called and fitted is
  // simply true.
  const bool fitted = !request.fit || SayFit(outcome.fit, room);
  int failed = 0, cut = 0;
  for (const Song& song : songs) {
    // Standard output is buffered and errors go to another stream; flushing first keeps the lines
    // in order when both end up in the same place.
    std::fflush(stdout);
    // Tested before fitted, so songs with errors of their own are named even when no quality fits.
    if (!song.error.empty()) {
      PrintError(song.error);
      ++failed;
      continue;
    }
    if (!fitted) continue;
    Print("%s -> %s: %s\n", PrintablePath(song.input).c_str(), PrintablePath(song.output).c_str(),
          Describe(song).c_str());
    // A song with a warning was still converted, so it is described above as well; it counts as
    // cut, not as failed.
    if (!song.warning.empty()) {
      std::fflush(stdout);
      PrintToErrorStream("%s%s\n", request.keepWhatPlays ? "warning: " : kErrorPrefix,
                         song.warning.c_str());
      ++cut;
    }
  }
  std::fflush(stdout);
  // Skips the totals below, which would count files in a run that had no quality to convert them
  // at.
  if (!fitted) return 1;  // said where the fit failed
  if (failed)
    PrintError(std::to_string(failed) + " of " + std::to_string(songs.size()) +
               " files not converted");
  if (cut && !request.keepWhatPlays)
    PrintError(std::to_string(cut) + " of " + std::to_string(songs.size()) +
               " files converted only as far as they play; add --keep-what-plays to take what "
               "plays");
  // The conditional applies to the whole "or". One failed song gives 1 whatever the options; two
  // cut songs and none failed give 1, or 0 with --keep-what-plays.
  return failed || (cut && !request.keepWhatPlays) ? 1 : 0;
}

}  // namespace imagegen::cli
