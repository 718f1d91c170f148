// One conversion as the command line and the window both run it: the songs encoded at the
// quality asked, or at the highest that fits the room a device leaves them, then written one
// after another, each whole or not at all. The faces name the songs, decide what stands in their
// way, show the progress and say what came of it.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "audio/quality_fit.h"
#include "audio/song_batch.h"
#include "model/device_layout.h"

namespace imagegen::audio {

struct ConversionChoices {
  ConvertSettings settings;
  double quality = 3;  // when the fit does not choose it
  bool fit = false;
  int jobs = 1;
  bool replace = false;  // a song's output there already is replaced
};

// How the run tells its face how far it is, on the calling thread.
struct ConversionWatch {
  // The encodes of the songs at quality, every tenth of a second and at the end of each.
  std::function<void(double quality, const BatchProgress&)> tick;
  // Each encode of the whole list the fit makes, once made.
  std::function<void(const FitProbe&)> probe;
};

struct ConversionOutcome {
  FitOutcome fit;      // when fitting
  bool fitted = true;  // false: no quality fits the room (the songs are not written)
  bool stopped = false;
  int written = 0;  // songs under their final names
};

// Encodes the songs not yet failed, as choices say, into room when fitting, and writes those
// that did not fail in order. Once stop is set, the work ends soon, keeping the songs written
// already; a song's failure is kept as its error, sound it could not keep as its warning.
ConversionOutcome RunConversion(std::vector<SongJob>& songs, const ConversionChoices& choices,
                                const FitRoom& room, const std::atomic<bool>& stop,
                                const ConversionWatch& watch);

// The room for songs on a device whose layout holds listed files already, counted as adding
// each song in turn counts it.
FitRoom RoomAfter(const DeviceLayout& layout, int listed);

// Why the fit chose no quality, said after "the songs": "do not fit the device even at quality
// -1, the lowest; choose a larger size or fewer songs".
std::string NoFitReason(const FitResult& result);

}  // namespace imagegen::audio
