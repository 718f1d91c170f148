// Sound files made into songs of one folder, on every core: the songs' names and what stands in
// their way, the encodes with their progress and a way to stop them, the search for the highest
// quality that fits a room its caller measures, and the writes. Each song is encoded straight
// into a temporary file beside its output (no song is held in memory) and takes its final name
// only once it is whole. The command line and the window both convert through it.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/quality_fit.h"
#include "audio/song_converter.h"
#include "audio/sound_decoder.h"
#include "model/output_file.h"
#include "os/folder.h"

namespace imagegen::audio {

// A song's bytes in a temporary file beside its output, until it is written or given up. The
// songs of one folder share its handle: a list of a thousand songs holds one open folder, not
// a thousand.
struct EncodedFile {
  static constexpr size_t kBufferBytes = 1 << 16;
  std::shared_ptr<os::Folder> folder;  // before file, which uses it to the end
  std::vector<uint8_t> buffer = std::vector<uint8_t>(kBufferBytes);
  OutputFile file{buffer.data(), buffer.size()};
  int64_t bytes = 0;
};

struct SongJob {
  std::string input, output;
  std::string error;  // why it was not converted
  // What of the input could not be kept: it was converted as far as it plays ("NAME stops at
  // 1:02.345: a page is missing or damaged there; converted as far as it plays"), or empty.
  std::string warning;
  // For the progress: frames encoded, of frames in the song once it is known.
  std::atomic<int64_t> framesDone{0};
  std::atomic<int64_t> frames{0};
  PreparedSong shape;  // the song's shape and, once converted, its frames
  std::map<int, std::unique_ptr<EncodedFile>> encoded;  // by quality step, or kChosenQuality
  double quality = 0;
  // The input is Ogg Vorbis at the asked rate and channels, sound to its end: its bytes
  // (keptBytes of them) are copied as they are rather than encoded again, unless the fit must
  // make it smaller. kept: this song's output is such a copy.
  int64_t keptBytes = 0;
  bool kept = false;
  bool inspected = false;
  std::map<int, double> predicted;  // bytes at a quality step by the cheap measure
  int64_t bytes = 0;                // written
};

// The key of a song's bytes at the quality given, or at the one the fit chose.
constexpr int kChosenQuality = -1;

// "FOLDER/NAME.ogg" for an input: its name without its last ending.
std::string SongPathFor(const std::string& folder, const std::string& input);

// Names the songs' outputs in folder, in order; the first two inputs that would become the same
// output, as a message, or empty.
std::string NameSongs(std::vector<SongJob>& songs, const std::vector<std::string>& inputs,
                      const std::string& folder);

// Why the song's output may not be written, or empty. An existing file is replaced only when
// replace is set; otherwise the message ends with howToReplace ("add --force to replace it").
std::string OutputRefusal(const SongJob& song, bool replace, const std::string& howToReplace);

// How far the work is: each song counts as one, the one being encoded by its share of frames.
struct BatchProgress {
  double songsDone = 0;
  size_t finished = 0;
  size_t count = 0;
};
using BatchTick = std::function<void(const BatchProgress&)>;

// Converts each song not yet failed at quality (an Ogg Vorbis song that needs no change is
// copied), on up to jobs cores, into a temporary file kept under key; a song's failure is kept
// as its error, sound it could not keep as its warning. tick runs on the calling thread every
// tenth of a second and at the end. Once stop is set the work ends soon, the songs' files then
// incomplete: the caller throws them away.
void EncodeSongs(std::vector<SongJob>& songs, const ConvertSettings& settings, double quality,
                 int key, int jobs, const std::atomic<bool>& stop, const BatchTick& tick);

// The search for the quality: the room in bytes the songs have, whether songs of these sizes fit
// it (freeSectors: what is left after them), and each probe's result, once made.
struct FitRoom {
  int64_t bytes = 0;
  std::function<bool(const std::vector<int64_t>& sizes, int64_t& freeSectors)> fits;
};
struct FitOutcome {
  FitResult result;
  int64_t bytes = 0;        // of the songs at the step found
  int64_t freeSectors = 0;  // after them
  size_t songs = 0;         // converted
};
// Finds the highest quality step at which the songs not failed fit the room and leaves their
// files at that step under kChosenQuality, with each song's quality. onProbe, when given, hears
// each encode of the whole list. result.step < 0: none fits, or stop was set.
FitOutcome FitSongs(std::vector<SongJob>& songs, const ConvertSettings& settings, int jobs,
                    const FitRoom& room, const std::atomic<bool>& stop,
                    const std::function<void(const FitProbe&)>& onProbe,
                    const std::function<void(double quality, const BatchProgress&)>& tick);

// Gives the song's file under key its final name, replacing an existing file only when
// replace is set; a failure is kept as its error.
void WriteSong(SongJob& song, int key, bool replace);

// The quality as the user writes it: "3", "4.5", "-1".
std::string QualityText(double quality);

}  // namespace imagegen::audio
