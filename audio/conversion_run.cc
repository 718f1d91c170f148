/*
 * Encodes the whole list before writing any of it, so that no song is written until the fit has
 * settled on a quality. Each song carries its encoded bytes and its error from the encoding to the
 * write loop, which passes over those that failed.
 */
#include "audio/conversion_run.h"

#include <algorithm>

#include "model/device_room.h"

namespace imagegen::audio {

ConversionOutcome RunConversion(std::vector<SongJob>& songs, const ConversionChoices& choices,
                                const FitRoom& room, const std::atomic<bool>& stop,
                                const ConversionWatch& watch) {
  ConversionOutcome outcome;
  if (choices.fit) {
    outcome.fit =
        FitSongs(songs, choices.settings, choices.jobs, room, stop, watch.probe, watch.tick);
    // A negative step means that no quality fits; the write loop then leaves before its first
    // song.
    outcome.fitted = outcome.fit.result.step >= 0;
  } else {
    EncodeSongs(songs, choices.settings, choices.quality, kChosenQuality, choices.jobs, stop,
                [&](const BatchProgress& progress) {
                  if (watch.tick) watch.tick(choices.quality, progress);
                });
  }
  for (SongJob& song : songs) {
    // A song is written whole or not at all; a stop between two keeps those written.
    if (stop || !outcome.fitted) break;
    if (!song.error.empty()) continue;
    WriteSong(song, kChosenQuality, choices.replace);
    // WriteSong reports through the song's error, so it is read again here.
    if (song.error.empty()) ++outcome.written;
  }
  for (SongJob& song : songs) song.encoded.clear();  // files not written go now
  outcome.stopped = stop;
  return outcome;
}

FitRoom RoomAfter(const DeviceLayout& layout, int listed) {
  // The lambda holds its own copy of the layout, so it can outlive the caller's.
  return {int64_t(layout.freeSectors) * kSectorBytes,
          [layout, listed](const std::vector<int64_t>& sizes, int64_t& freeSectors) {
            return FitsAfter(layout, listed, sizes, freeSectors);
          }};
}

std::string NoFitReason(const FitResult& result) {
  int lowest = kQualitySteps;
  for (const FitProbe& made : result.probes) lowest = std::min(lowest, made.step);
  // Probes at steps 4 and 2 give 2, "the lowest tried"; no probes count as step 0.
  if (result.probes.empty()) lowest = 0;
  return "do not fit the device even at quality " + QualityText(QualityOfStep(lowest)) +
         (lowest == 0 ? ", the lowest" : ", the lowest tried") +
         "; choose a larger size or fewer songs";
}

}  // namespace imagegen::audio
