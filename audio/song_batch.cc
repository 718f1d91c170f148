#include "audio/song_batch.h"

#include <cstdio>

#include "audio/file_source.h"
#include "audio/parallel_jobs.h"
#include "model/errors.h"
#include "model/image_list.h"
#include "model/output_file.h"
#include "model/path_text.h"
#include "os/directory.h"
#include "os/file.h"

namespace imagegen::audio {

std::string SongPathFor(const std::string& folder, const std::string& input) {
  std::string name = NameOf(input);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return os::JoinPath(folder, name + ".ogg");
}

std::string NameSongs(std::vector<SongJob>& songs, const std::vector<std::string>& inputs,
                      const std::string& folder) {
  songs = std::vector<SongJob>(inputs.size());
  std::map<std::string, std::string> taken;  // output path -> the input that makes it
  for (size_t i = 0; i < songs.size(); ++i) {
    songs[i].input = inputs[i];
    songs[i].output = SongPathFor(folder, inputs[i]);
    const auto [at, isNew] = taken.emplace(songs[i].output, songs[i].input);
    if (!isNew)
      return PrintablePath(at->second) + " and " + PrintablePath(songs[i].input) +
             " would both become " + PrintablePath(songs[i].output) +
             "; convert them into different folders";
  }
  return {};
}

std::string OutputRefusal(const SongJob& song, bool replace, const std::string& howToReplace) {
  os::PathFacts out, in;
  if (os::Inspect(song.output.c_str(), out) || out.kind == os::PathKind::missing) return {};
  if (out.kind != os::PathKind::regular)
    return PrintablePath(song.output) + " is in the way and is not a file; move it away";
  if (!os::Inspect(song.input.c_str(), in) && in.identity == out.identity)
    return PrintablePath(song.input) +
           " would be replaced by its own conversion; convert it into another folder";
  if (!replace) return PrintablePath(song.output) + " exists already; " + howToReplace;
  return {};
}

namespace {

void EncodeOne(SongJob& song, const ConvertSettings& settings, double quality, int key,
               const std::atomic<bool>& stop) {
  if (stop) return;
  try {
    PreparedSong prepared = PrepareSong(song.input, settings);
    song.frames = prepared.frames();
    song.encoded[key] = EncodeSong(prepared, quality, &song.framesDone, &stop);
    prepared.samples = {};
    song.shape = std::move(prepared);
    song.quality = quality;
  } catch (const EncodeStopped&) {
    // The caller stopped the work and throws the songs away.
  } catch (const std::exception& e) {  // FileError, UserError, or the resampler's failure
    song.error = e.what();
  }
}

}  // namespace

void EncodeSongs(std::vector<SongJob>& songs, const ConvertSettings& settings, double quality,
                 int key, int jobs, const std::atomic<bool>& stop, const BatchTick& tick) {
  std::vector<SongJob*> work;
  for (SongJob& song : songs) {
    if (!song.error.empty()) continue;
    song.framesDone = 0;
    song.frames = 0;
    work.push_back(&song);
  }
  std::atomic<size_t> finished{0};
  RunInParallel(
      work.size(), jobs,
      [&](size_t i) {
        EncodeOne(*work[i], settings, quality, key, stop);
        ++finished;
      },
      [&] {
        BatchProgress progress;
        for (const SongJob* song : work) {
          const int64_t frames = song->frames;
          if (frames > 0) progress.songsDone += double(song->framesDone) / double(frames);
        }
        progress.finished = finished;
        progress.count = work.size();
        tick(progress);
      });
}

namespace {

// The encoder's nominal bytes at step for the songs' lengths as their headers give them.
double EstimatedBytes(const std::vector<SongJob>& songs, const ConvertSettings& settings,
                      int step) {
  double bytes = 0;
  for (const SongJob& song : songs) {
    const SoundFormat& in = song.format;
    if (!song.error.empty() || in.sampleRate <= 0) continue;
    const int channels = settings.channels ? settings.channels : in.channels == 1 ? 1 : 2;
    const int64_t rate = settings.sampleRate ? settings.sampleRate : in.sampleRate;
    bytes += double(NominalBitrate(channels, rate, float(QualityOfStep(step) / 10))) *
             double(in.frames) / double(in.sampleRate) / 8;
  }
  return bytes;
}

std::vector<int64_t> SizesAt(const std::vector<SongJob>& songs, int key) {
  std::vector<int64_t> sizes;
  for (const SongJob& song : songs)
    if (song.error.empty()) sizes.push_back(int64_t(song.encoded.at(key).size()));
  return sizes;
}

}  // namespace

FitOutcome FitSongs(std::vector<SongJob>& songs, const ConvertSettings& settings, int jobs,
                    const FitRoom& room, const std::atomic<bool>& stop,
                    const std::function<void(const FitProbe&)>& onProbe,
                    const std::function<void(double quality, const BatchProgress&)>& tick) {
  for (SongJob& song : songs) {
    if (!song.error.empty()) continue;
    FileSource source;
    if (source.Open(song.input)) continue;  // the probe names the failure
    try {
      song.format = ReadSoundFormat(source, song.input);
    } catch (const std::exception&) {
    }
  }
  const auto probe = [&](int step) {
    FitProbe made;
    made.step = step;
    const double quality = QualityOfStep(step);
    EncodeSongs(songs, settings, quality, step, jobs, stop,
                [&](const BatchProgress& progress) { tick(quality, progress); });
    // Stopped: no step fits, and no further probe encodes anything.
    if (stop) return made;
    const std::vector<int64_t> sizes = SizesAt(songs, step);
    for (const int64_t size : sizes) made.bytes += size;
    int64_t freeSectors = 0;
    made.fits = room.fits(sizes, freeSectors);
    if (onProbe) onProbe(made);
    // A step that will not be the answer gives its bytes back at once.
    if (!made.fits)
      for (SongJob& song : songs) song.encoded.erase(step);
    return made;
  };
  FitOutcome outcome;
  outcome.result = FindHighestFittingStep(
      [&](int step) { return EstimatedBytes(songs, settings, step); }, probe, room.bytes);
  if (stop) outcome.result.step = -1;
  if (outcome.result.step < 0) return outcome;
  for (SongJob& song : songs) {
    if (!song.error.empty()) continue;
    song.encoded[kChosenQuality] = std::move(song.encoded.at(outcome.result.step));
    song.encoded.erase(outcome.result.step);
    song.quality = QualityOfStep(outcome.result.step);
  }
  const std::vector<int64_t> sizes = SizesAt(songs, kChosenQuality);
  for (const int64_t size : sizes) outcome.bytes += size;
  outcome.songs = sizes.size();
  room.fits(sizes, outcome.freeSectors);
  return outcome;
}

void WriteSong(SongJob& song, int key, bool replace) {
  try {
    const std::vector<uint8_t>& bytes = song.encoded.at(key);
    std::vector<uint8_t> buffer(1 << 16);
    OutputFile file(buffer.data(), buffer.size());
    file.Create(song.output, replace ? OutputFile::AtName::replace : OutputFile::AtName::keep);
    file.Write(bytes.data(), bytes.size());
    file.Close();
    file.MoveIntoPlace();
    song.bytes = int64_t(bytes.size());
  } catch (const std::exception& e) {
    song.error = e.what();
  }
}

std::string QualityText(double quality) {
  char text[16];
  std::snprintf(text, sizeof text, "%g", quality);
  return text;
}

}  // namespace imagegen::audio
