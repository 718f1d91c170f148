// The channels, rate and playing time of a sound file of another kind than Ogg Vorbis (WAV,
// AIFF, FLAC, MP3, Ogg Opus), as libsndfile reads them, for a user who asks what a file is.
#pragma once

#include <string>

#include "audio/audio_facts.h"

namespace imagegen::audio {

// Adds to facts (of a file whose kind is told already) its format, when libsndfile reads it:
// an MP3's playing time is the estimate of its headers (playingEstimated), any other's is
// counted in frames. A file libsndfile does not read keeps its facts as they were. Throws
// FileError when the file cannot be read.
void AddSoundFormat(const std::string& path, AudioFacts& facts);

}  // namespace imagegen::audio
