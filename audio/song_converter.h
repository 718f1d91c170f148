// One sound file made into an Ogg Vorbis song for the player, streamed: decoded, brought to the
// asked channels and rate and encoded a block at a time, so that memory does not depend on the
// song's length; its title, artist and album kept. The same file and settings give the same
// bytes, since the stream's serial number comes from them and not from the clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "audio/vorbis_encoder.h"

namespace imagegen::audio {

struct ConvertSettings {
  int64_t sampleRate = 0;  // 0: the input's
  int channels = 0;        // 1 or 2; 0: the input's, two for more than two
};

// What a song is and becomes: the input's shape, the output's, and where its sound stopped.
struct PreparedSong {
  int channels = 0;
  int64_t sampleRate = 0;
  int64_t inputFrames = 0;  // as the input's headers give them until it is read
  int64_t inputRate = 0;
  uint64_t inputHash = 0;  // of the input file's bytes
  std::vector<std::pair<std::string, std::string>> comments;
  int64_t frames = 0;  // made, once converted
  // Where the input's sound stopped before its end, and why (a clause); empty when it played
  // to its end.
  std::string damage;
  int64_t playedMs = 0;  // of the input, as far as it played
};

// Opens the file at path: its shape at settings and the hash of its bytes, without decoding
// it. Throws FileError when the system cannot read it, UserError when it is no sound file that
// can be read.
PreparedSong InspectSong(const std::string& path, const ConvertSettings& settings);

// Qualities go as oggenc's: -1 to 10, in steps the user chooses (libvorbisenc's scale is a
// tenth of it).
constexpr double kLowestQuality = -1, kHighestQuality = 10;

// The serial number of the song's stream: from the input's bytes and the settings that shape
// the output, so that the same conversion gives the same bytes and two songs seldom share one.
int SongSerialNumber(const PreparedSong& song, double quality);

// Converts the song at path (inspected as song, at its settings) at quality, handing the stream's
// bytes to sink, and fills in song's frames and damage. framesDone and frames, when given, follow
// the encoder (frames as the input's headers promise, then as made). Once stop, when given, is set,
// the encode ends soon with EncodeStopped. Throws as InspectSong does, and std::runtime_error when
// the rate cannot be changed.
void ConvertSong(const std::string& path, double quality, PreparedSong& song, const PageSink& sink,
                 std::atomic<int64_t>* framesDone = nullptr, std::atomic<int64_t>* frames = nullptr,
                 const std::atomic<bool>* stop = nullptr);

// A cheap measure of the song's size at qualities: pieces spread through it (the whole song
// when it is short) encoded at each, their bytes scaled to the whole song's length.
std::vector<double> PredictSongBytes(const std::string& path, const ConvertSettings& settings,
                                     const std::vector<double>& qualities,
                                     const std::atomic<bool>* stop = nullptr);

// Whether the sound of path plays to its end, decoded without encoding; song's damage and
// playedMs say where it stops when it does not.
bool PlaysToItsEnd(const std::string& path, PreparedSong& song);

}  // namespace imagegen::audio
