// imagegen-cli convert: sound files of any common kind made into the player's Ogg Vorbis songs,
// on every core, at a quality given or at the highest that fits the device.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <map>

#include "audio/audio_facts.h"
#include "audio/file_source.h"
#include "audio/song_converter.h"
#include "audio/sound_decoder.h"
#include "cli/commands.h"
#include "cli/parallel_jobs.h"
#include "cli/quality_fit.h"
#include "cli/terminal_hooks.h"
#include "model/device_room.h"
#include "model/directory_listing.h"
#include "model/image_list_file.h"
#include "model/integer_text.h"
#include "model/output_file.h"
#include "model/path_text.h"
#include "model/source_file.h"
#include "os/file.h"

namespace imagegen::cli {

namespace {

struct ConvertRequest {
  std::vector<std::string> inputs;
  std::string folder;
  audio::ConvertSettings settings;
  double quality = 3;  // oggenc's default
  bool qualityGiven = false;
  bool force = false;
  bool fit = false;
  DeviceOptions device;
  bool deviceGiven = false;
  std::string listPath;
  int jobs = CoreCount();
};

double ReadQuality(const std::string& text) {
  double quality = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, quality);
  if (error != std::errc() || stop != end || quality < audio::kLowestQuality ||
      quality > audio::kHighestQuality)
    throw UsageError("--quality takes a number from -1 to 10 (as 4 or 4.5), not '" + text + "'");
  return quality;
}

int ReadWholeNumber(const std::string& option, const std::string& value, int lowest, int highest,
                    const std::string& what) {
  int number = lowest - 1;
  try {
    number = ConvertIntegerText(value);
  } catch (const ConversionError&) {
  }
  if (number < lowest || number > highest)
    throw UsageError(option + " takes " + what + ", not '" + value + "'");
  return number;
}

ConvertRequest ReadConvertRequest(ArgumentReader& args) {
  ConvertRequest request;
  bool optionsEnded = false;
  while (!args.done()) {
    if (!optionsEnded && TakeDeviceOption(args, request.device)) {
      request.deviceGiven = true;
      continue;
    }
    const std::string word = args.Take();
    if (optionsEnded || word.empty() || word[0] != '-') {
      if (KindOfFile(word) == FileKind::directory) {
        for (const std::string& name : ListImageFiles(word))
          request.inputs.push_back(JoinPath(word, name));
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
    } else if (word == "--list") {
      request.listPath = args.TakeValue(word);
    } else {
      throw UsageError("unknown option '" + word + "' for convert");
    }
  }
  if (request.inputs.empty())
    throw UsageError("convert takes the sound files to convert: convert IN... -o DIR");
  if (request.folder.empty()) throw UsageError("convert needs the folder for the songs: -o DIR");
  if (request.fit && request.qualityGiven)
    throw UsageError("--fit chooses the quality itself; leave out --quality");
  if (!request.fit && (request.deviceGiven || !request.listPath.empty()))
    throw UsageError("device options and --list are for --fit; add --fit or leave them out");
  return request;
}

// "DIR/NAME.ogg" for IN: its name without its last ending.
std::string OutputPathFor(const std::string& folder, const std::string& input) {
  std::string name = NameOf(input);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return JoinPath(folder, name + ".ogg");
}

struct Song {
  std::string input, output;
  std::string error;  // why it was not converted
  // For the progress bar: frames encoded, of frames in the prepared sound once it is known.
  std::atomic<int64_t> framesDone{0};
  std::atomic<int64_t> frames{0};
  audio::PreparedSong shape;                    // the prepared sound without its samples
  std::map<int, std::vector<uint8_t>> encoded;  // by quality step (or -1 for --quality)
  double quality = 0;
  int64_t bytes = 0;
  audio::SoundFormat format;  // as the input's headers give it, for the fit's first estimate
};

// Why the song's output may not be written, or empty.
std::string OutputRefusal(const Song& song, bool force) {
  os::PathFacts out, in;
  if (os::Inspect(song.output.c_str(), out) || out.kind == os::PathKind::missing) return {};
  if (out.kind != os::PathKind::regular)
    return PrintablePath(song.output) + " is in the way and is not a file; move it away";
  if (!os::Inspect(song.input.c_str(), in) && in.identity == out.identity)
    return PrintablePath(song.input) +
           " would be replaced by its own conversion; convert it into another folder";
  if (!force) return PrintablePath(song.output) + " exists already; add --force to replace it";
  return {};
}

// Prepares and encodes the song at quality, keeping the bytes under key; a failure is kept as
// the song's error.
void EncodeOne(Song& song, const audio::ConvertSettings& settings, double quality, int key) {
  try {
    audio::PreparedSong prepared = audio::PrepareSong(song.input, settings);
    song.frames = prepared.frames();
    song.encoded[key] = audio::EncodeSong(prepared, quality, &song.framesDone);
    prepared.samples = {};
    song.shape = std::move(prepared);
  } catch (const std::exception& e) {  // FileError, UserError, or the resampler's failure
    song.error = e.what();
  }
}

void WriteOne(Song& song, int key, bool force) {
  try {
    const std::vector<uint8_t>& bytes = song.encoded.at(key);
    std::vector<uint8_t> buffer(1 << 16);
    OutputFile file(buffer.data(), buffer.size());
    file.Create(song.output, force ? OutputFile::AtName::replace : OutputFile::AtName::keep);
    file.Write(bytes.data(), bytes.size());
    file.Close();
    file.MoveIntoPlace();
    song.bytes = int64_t(bytes.size());
  } catch (const std::exception& e) {
    song.error = e.what();
  }
}

// Runs encode over the songs not yet failed, on request.jobs cores, with a progress bar.
void EncodeAll(std::vector<Song>& songs, int jobs, TerminalHooks& hooks, const char* label,
               const std::function<void(Song&)>& encode) {
  std::vector<Song*> work;
  for (Song& song : songs) {
    if (!song.error.empty()) continue;
    song.framesDone = 0;
    song.frames = 0;
    work.push_back(&song);
  }
  std::atomic<size_t> finished{0};
  RunInParallel(
      work.size(), jobs,
      [&](size_t i) {
        encode(*work[i]);
        ++finished;
      },
      [&] {
        // Each song counts as one; the one being encoded by its share of frames done.
        double done = 0;
        for (const Song* song : work) {
          const int64_t frames = song->frames;
          if (frames > 0) done += double(song->framesDone) / double(frames);
        }
        hooks.ShowProgress(label, int64_t(done * 1000), int64_t(work.size()) * 1000,
                           std::to_string(finished) + "/" + std::to_string(work.size()) + " files");
      });
  hooks.EndProgress();
}

// "2 channels, 44100 Hz, quality 3, 3:05.250, 2954321 bytes"
std::string Describe(const Song& song) {
  const audio::PreparedSong& s = song.shape;
  char quality[16];
  std::snprintf(quality, sizeof quality, "%g", song.quality);
  return std::to_string(s.channels) + (s.channels == 1 ? " channel, " : " channels, ") +
         std::to_string(s.sampleRate) + " Hz, quality " + quality + ", " +
         audio::PlayingTimeText(s.sampleRate ? song.frames * 1000 / s.sampleRate : 0) + ", " +
         std::to_string(song.bytes) + " bytes";
}

// The device's room for the songs, after the files of the list: free sectors as the window
// would leave them, counted as adding each file in turn counts them.
struct DeviceRoom {
  DeviceLayout layout;
  int files = 0;  // already listed
  bool Fits(const std::vector<int64_t>& sizes, int64_t& freeSectors) const {
    return FitsAfter(layout, files, sizes, freeSectors);
  }
};

DeviceRoom RoomOnDevice(const ConvertRequest& request) {
  ImageListFile listFile;
  if (!request.listPath.empty()) listFile = ReadImageListFile(request.listPath, request.device);
  const DeviceSettings settings = ResolveDeviceOptions(request.device, listFile.settings);
  DeviceRoom room;
  ImageList list;
  Hooks hooks;  // only the room is wanted here; the write says the rest
  RecalcLayout(settings, list, room.layout, hooks);
  AddListedFiles(listFile, list, room.layout, hooks, Measuring::bySize);
  room.files = list.count();
  return room;
}

std::string QualityText(double quality) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", quality);
  return text;
}

// Finds the highest quality step at which the songs fit, and leaves their bytes at that step
// in each song's encoded[-1]. Returns false when none does.
bool FitSongs(std::vector<Song>& songs, const ConvertRequest& request, TerminalHooks& hooks) {
  const DeviceRoom room = RoomOnDevice(request);
  std::map<int, bool> fitsAt;
  const auto probe = [&](int step) {
    const double quality = QualityOfStep(step);
    const std::string label = "q " + QualityText(quality);
    EncodeAll(songs, request.jobs, hooks, label.c_str(),
              [&](Song& song) { EncodeOne(song, request.settings, quality, step); });
    FitProbe made;
    made.step = step;
    std::vector<int64_t> sizes;
    for (const Song& song : songs) {
      if (!song.error.empty()) continue;
      sizes.push_back(int64_t(song.encoded.at(step).size()));
      made.bytes += sizes.back();
    }
    int64_t freeSectors = 0;
    made.fits = room.Fits(sizes, freeSectors);
    std::printf("Quality %s: %lld bytes, %s\n", QualityText(quality).c_str(), (long long)made.bytes,
                made.fits ? "fits" : "does not fit");
    // A step that will not be the answer gives its bytes back at once.
    for (Song& song : songs) {
      if (!made.fits) song.encoded.erase(step);
    }
    return made;
  };
  // The encoder's nominal bytes for the songs' lengths as their headers give them.
  for (Song& song : songs) {
    if (!song.error.empty()) continue;
    audio::FileSource source;
    if (source.Open(song.input)) continue;  // the probe names the failure
    try {
      song.format = audio::ReadSoundFormat(source, song.input);
    } catch (const std::exception&) {
    }
  }
  const auto estimate = [&](int step) {
    double bytes = 0;
    for (const Song& song : songs) {
      const audio::SoundFormat& in = song.format;
      if (!song.error.empty() || in.sampleRate <= 0) continue;
      const int channels = request.settings.channels ? request.settings.channels
                           : in.channels == 1        ? 1
                                                     : 2;
      const int64_t rate =
          request.settings.sampleRate ? request.settings.sampleRate : in.sampleRate;
      bytes += double(audio::NominalBitrate(channels, rate, float(QualityOfStep(step) / 10))) *
               double(in.frames) / double(in.sampleRate) / 8;
    }
    return bytes;
  };
  const FitResult result =
      FindHighestFittingStep(estimate, probe, int64_t(room.layout.freeSectors) * kSectorBytes);
  if (result.step < 0) {
    int lowest = kQualitySteps;
    for (const FitProbe& made : result.probes) lowest = std::min(lowest, made.step);
    PrintError("the songs do not fit the device even at quality " +
               QualityText(QualityOfStep(lowest)) +
               (lowest == 0 ? ", the lowest" : ", the lowest tried") +
               "; choose a larger size or fewer songs");
    return false;
  }
  std::vector<int64_t> sizes;
  int64_t bytes = 0;
  for (Song& song : songs) {
    if (!song.error.empty()) continue;
    song.encoded[-1] = std::move(song.encoded.at(result.step));
    song.encoded.erase(result.step);
    song.quality = QualityOfStep(result.step);
    sizes.push_back(int64_t(song.encoded[-1].size()));
    bytes += sizes.back();
  }
  int64_t freeSectors = 0;
  room.Fits(sizes, freeSectors);
  std::string next;
  if (result.step + 1 == kQualitySteps)
    next = "the highest quality";
  else if (result.proven)
    next = "quality " + QualityText(QualityOfStep(result.step + 1)) + " does not fit";
  else
    next = "quality " + QualityText(QualityOfStep(result.step + 1)) +
           " was not tried (three encodes of a file at most)";
  std::printf("Fit: quality %s, %lld bytes in %zu files, %lld bytes free on the device; %s\n",
              QualityText(QualityOfStep(result.step)).c_str(), (long long)bytes, sizes.size(),
              (long long)(freeSectors * kSectorBytes), next.c_str());
  return true;
}

}  // namespace

int RunConvert(ArgumentReader& args) {
  const ConvertRequest request = ReadConvertRequest(args);
  if (KindOfFile(request.folder) != FileKind::directory)
    throw UserError("The output folder " + PrintablePath(request.folder) +
                    " does not exist; make it first or name another with -o");
  std::vector<Song> songs(request.inputs.size());
  std::map<std::string, std::string> taken;  // output path -> the input that makes it
  for (size_t i = 0; i < songs.size(); ++i) {
    songs[i].input = request.inputs[i];
    songs[i].output = OutputPathFor(request.folder, request.inputs[i]);
    const auto [at, isNew] = taken.emplace(songs[i].output, songs[i].input);
    if (!isNew)
      throw UsageError(PrintablePath(at->second) + " and " + PrintablePath(songs[i].input) +
                       " would both become " + PrintablePath(songs[i].output) +
                       "; convert them into different folders");
    songs[i].error = OutputRefusal(songs[i], request.force);
  }
  TerminalHooks hooks;
  bool fitted = true;
  if (request.fit) {
    fitted = FitSongs(songs, request, hooks);
  } else {
    EncodeAll(songs, request.jobs, hooks, "convert", [&](Song& song) {
      song.quality = request.quality;
      EncodeOne(song, request.settings, request.quality, -1);
    });
  }
  int failed = 0;
  for (Song& song : songs) {
    if (song.error.empty() && fitted) WriteOne(song, -1, request.force);
    std::fflush(stdout);
    if (!song.error.empty()) {
      PrintError(song.error);
      ++failed;
    } else if (fitted) {
      std::printf("%s -> %s: %s\n", PrintablePath(song.input).c_str(),
                  PrintablePath(song.output).c_str(), Describe(song).c_str());
    }
  }
  std::fflush(stdout);
  if (!fitted) return 1;  // said where the fit failed
  if (failed)
    PrintError(std::to_string(failed) + " of " + std::to_string(songs.size()) +
               " files not converted");
  return failed ? 1 : 0;
}

}  // namespace imagegen::cli
