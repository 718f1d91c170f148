#include "audio/song_batch.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <stdexcept>

#include "audio/audio_facts.h"
#include "audio/file_source.h"
#include "audio/parallel_jobs.h"
#include "model/errors.h"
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

// A song's shape, and whether its input can be kept as it is: Ogg Vorbis at the asked rate and
// channels that plays to its end. A damaged one is converted as far as it plays, with a word.
void Inspect(SongJob& song, const ConvertSettings& settings) {
  if (song.inspected) return;
  song.shape = InspectSong(song.input, settings);
  const AudioFacts facts = ReadAudioFacts(song.input);
  if (facts.kind == AudioKind::oggVorbis && facts.channels == song.shape.channels &&
      facts.sampleRate == song.shape.sampleRate) {
    PreparedSong checked = song.shape;
    if (PlaysToItsEnd(song.input, checked)) {
      song.keptBytes = facts.bytes;
      song.shape.frames = facts.samples;
    }
  }
  song.inspected = true;
}

void CopyInput(const SongJob& song, OutputFile& out) {
  FileSource source;
  if (const std::error_code error = source.Open(song.input)) throw FileError(error, song.input);
  std::vector<uint8_t> buffer(1 << 16);
  for (int64_t offset = 0;;) {
    const size_t got = source.ReadAt(offset, buffer.data(), buffer.size());
    if (source.error()) throw FileError(source.error(), song.input);
    if (got == 0) break;
    out.Write(buffer.data(), got);
    offset += int64_t(got);
  }
}

// The open folder at path, shared by every song made in it while one of them holds it.
std::shared_ptr<os::Folder> OutputFolder(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<os::Folder>> open;
  const std::lock_guard<std::mutex> lock(mutex);
  if (std::shared_ptr<os::Folder> folder = open[path].lock()) return folder;
  auto folder = std::make_shared<os::Folder>();
  if (const std::error_code error = folder->Open(path)) throw FileError(error, path);
  open[path] = folder;
  return folder;
}

// The song into a temporary file beside its output: copied, when its input needs no change and
// the quality asked (by its measure) would not make it smaller, or encoded.
std::unique_ptr<EncodedFile> MakeSongFile(SongJob& song, double quality, bool copy,
                                          const std::atomic<bool>& stop) {
  auto out = std::make_unique<EncodedFile>();
  out->folder = OutputFolder(FolderOf(song.output));
  out->file.CreateIn(*out->folder, FolderOf(song.output), NameOf(song.output),
                     OutputFile::AtName::keep);
  if (copy) {
    CopyInput(song, out->file);
    song.frames = song.shape.frames;
    song.framesDone = song.shape.frames;
  } else {
    ConvertSong(
        song.input, quality, song.shape,
        [&out](const uint8_t* data, size_t count) { out->file.Write(data, count); },
        &song.framesDone, &song.frames, &stop);
  }
  out->file.Close();
  out->bytes = out->file.bytesWritten();
  return out;
}

void EncodeOne(SongJob& song, const ConvertSettings& settings, double quality, int key,
               const std::atomic<bool>& stop) {
  if (stop) return;
  try {
    Inspect(song, settings);
    const auto measure = song.predicted.find(key);
    bool copy = song.keptBytes > 0 &&
                (measure == song.predicted.end() || measure->second >= double(song.keptBytes));
    std::unique_ptr<EncodedFile> made = MakeSongFile(song, quality, copy, stop);
    // An encode that came out no smaller than the input gives way to the input itself.
    if (!copy && song.keptBytes > 0 && made->bytes >= song.keptBytes) {
      made.reset();
      copy = true;
      made = MakeSongFile(song, quality, copy, stop);
    }
    song.kept = copy;
    song.warning.clear();
    if (!copy && !song.shape.damage.empty())
      song.warning = PrintablePath(song.input) + " stops at " +
                     PlayingTimeText(song.shape.playedMs) + ": " + song.shape.damage +
                     "; converted as far as it plays";
    song.encoded[key] = std::move(made);
    song.quality = quality;
  } catch (const EncodeStopped&) {
    // The caller stopped the work and throws the songs away.
  } catch (const std::exception& e) {  // FileError, UserError, or the resampler's failure
    song.error = e.what();
  }
}

// Runs each song not yet failed through job on up to jobs cores, with the progress in tick.
void ForEachSong(std::vector<SongJob>& songs, int jobs, const std::function<void(SongJob&)>& job,
                 const BatchTick& tick) {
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
        job(*work[i]);
        ++finished;
      },
      [&] {
        BatchProgress progress;
        for (const SongJob* song : work) {
          const int64_t frames = song->frames;
          if (frames > 0)
            progress.songsDone += std::min(1.0, double(song->framesDone) / double(frames));
        }
        progress.finished = finished;
        progress.count = work.size();
        if (tick) tick(progress);
      });
}

}  // namespace

void EncodeSongs(std::vector<SongJob>& songs, const ConvertSettings& settings, double quality,
                 int key, int jobs, const std::atomic<bool>& stop, const BatchTick& tick) {
  ForEachSong(
      songs, jobs, [&](SongJob& song) { EncodeOne(song, settings, quality, key, stop); }, tick);
  // Stopped: the files made are given up at once, whole or not.
  if (stop)
    for (SongJob& song : songs) song.encoded.erase(key);
}

namespace {

std::vector<int64_t> SizesAt(const std::vector<SongJob>& songs, int key) {
  std::vector<int64_t> sizes;
  for (const SongJob& song : songs) {
    if (!song.error.empty()) continue;
    const auto made = song.encoded.find(key);
    if (made != song.encoded.end()) sizes.push_back(made->second->bytes);
  }
  return sizes;
}

// A song's bytes at step as far as the fit can know them without encoding it whole: a kept
// input's own bytes when an encode would not make it smaller.
double BytesAt(const SongJob& song, double measure) {
  return song.keptBytes > 0 ? std::min(measure, double(song.keptBytes)) : measure;
}

}  // namespace

FitOutcome FitSongs(std::vector<SongJob>& songs, const ConvertSettings& settings, int jobs,
                    const FitRoom& room, const std::atomic<bool>& stop,
                    const std::function<void(const FitProbe&)>& onProbe,
                    const std::function<void(double quality, const BatchProgress&)>& tick) {
  const auto tickAt = [&](double quality) {
    return [&tick, quality](const BatchProgress& progress) {
      if (tick) tick(quality, progress);
    };
  };
  ForEachSong(songs, jobs,
              [&](SongJob& song) {
                if (stop) return;
                try {
                  Inspect(song, settings);
                } catch (const std::exception& e) {
                  song.error = e.what();
                }
              },
              {});
  // The encoder's announced bytes for the songs' lengths, for the first guess.
  const auto nominal = [&](int step) {
    double bytes = 0;
    for (const SongJob& song : songs) {
      if (!song.error.empty() || song.shape.inputRate <= 0) continue;
      const PreparedSong& s = song.shape;
      bytes += BytesAt(
          song, double(NominalBitrate(s.channels, s.sampleRate, float(QualityOfStep(step) / 10))) *
                    double(std::max<int64_t>(0, s.inputFrames)) / double(s.inputRate) / 8);
    }
    return bytes;
  };
  const auto predict = [&](int step) {
    ForEachSong(
        songs, jobs,
        [&](SongJob& song) {
          if (song.predicted.count(step) || stop) return;
          try {
            song.predicted[step] =
                PredictSongBytes(song.input, settings, {QualityOfStep(step)}, &stop)[0];
          } catch (const std::exception&) {
            song.predicted[step] = 0;  // the encode names the failure
          } catch (const EncodeStopped&) {
          }
        },
        tickAt(QualityOfStep(step)));
    double bytes = 0;
    for (const SongJob& song : songs) {
      const auto measure = song.predicted.find(step);
      if (song.error.empty() && measure != song.predicted.end())
        bytes += BytesAt(song, measure->second);
    }
    return bytes;
  };
  const auto encode = [&](int step) {
    FitProbe made;
    made.step = step;
    EncodeSongs(songs, settings, QualityOfStep(step), step, jobs, stop,
                tickAt(QualityOfStep(step)));
    if (stop) return made;  // no step fits, and nothing more is encoded
    const std::vector<int64_t> sizes = SizesAt(songs, step);
    for (const int64_t size : sizes) made.bytes += size;
    int64_t freeSectors = 0;
    made.fits = room.fits(sizes, freeSectors);
    if (onProbe) onProbe(made);
    // Only the highest step that fits keeps its files: a step too big, or one below a step
    // that fits, gives them back at once.
    for (SongJob& song : songs) {
      for (auto at = song.encoded.begin(); at != song.encoded.end();) {
        const bool drop = made.fits ? at->first < step : at->first == step;
        at = drop ? song.encoded.erase(at) : std::next(at);
      }
    }
    return made;
  };
  FitOutcome outcome;
  outcome.result = FindHighestFittingStep(nominal, predict, encode, room.bytes);
  if (stop) outcome.result.step = -1;
  const int chosen = outcome.result.step;
  for (SongJob& song : songs) {
    for (auto at = song.encoded.begin(); at != song.encoded.end();)
      at = at->first == chosen && chosen >= 0 ? std::next(at) : song.encoded.erase(at);
    if (chosen < 0 || !song.error.empty()) continue;
    auto made = song.encoded.find(chosen);
    if (made == song.encoded.end()) continue;
    song.encoded[kChosenQuality] = std::move(made->second);
    song.encoded.erase(chosen);
    song.quality = QualityOfStep(chosen);
  }
  if (chosen < 0) return outcome;
  const std::vector<int64_t> sizes = SizesAt(songs, kChosenQuality);
  for (const int64_t size : sizes) outcome.bytes += size;
  outcome.songs = sizes.size();
  room.fits(sizes, outcome.freeSectors);
  return outcome;
}

void WriteSong(SongJob& song, int key, bool replace) {
  try {
    const auto made = song.encoded.find(key);
    if (made == song.encoded.end()) throw std::logic_error("no file made for " + song.output);
    made->second->file.MoveIntoPlace(replace ? OutputFile::AtName::replace
                                             : OutputFile::AtName::keep);
    song.bytes = made->second->bytes;
    song.encoded.erase(made);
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
