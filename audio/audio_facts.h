// What a file is to the player, which plays Ogg Vorbis and nothing else: a sound Ogg Vorbis
// stream with its length, a damaged one and where it breaks, or what else the file looks like.
#pragma once

#include <cstdint>
#include <string>

#include "model/byte_source.h"

namespace imagegen::audio {

enum class AudioKind {
  oggVorbis,
  damagedOggVorbis,
  wav,
  aiff,
  flac,
  mp3,
  oggOpus,
  oggFlac,
  otherOgg,  // an Ogg stream of another codec
  notAudio,
};

// "Ogg Vorbis", "WAV", "MP3", "not audio"...
const char* KindName(AudioKind kind);

struct AudioFacts {
  AudioKind kind = AudioKind::notAudio;
  int channels = 0;
  int64_t sampleRate = 0;         // samples per second
  int64_t nominalBitrate = 0;     // bits per second, as the stream's header gives it; 0 when not
  int64_t samples = 0;            // per channel
  int64_t playingMs = 0;          // for a damaged stream, how far it plays
  bool playingEstimated = false;  // the playing time is the file's own estimate, not counted
  int64_t bytes = 0;
  std::string damage;   // for a damaged stream: how it breaks, as a clause
  int64_t breakMs = 0;  // and where
  bool plays() const { return kind == AudioKind::oggVorbis; }
};

// Reads every page of an Ogg file, without decoding its sound (page_check.h): its kind, format
// and playing time, and where a damaged stream breaks; of any other file its first bytes
// alone. Throws FileError when the file cannot be read.
AudioFacts ReadAudioFacts(const std::string& path);
using ByteSource = imagegen::ByteSource;
// The same for the bytes of source; name names it in a FileError.
AudioFacts ReadAudioFacts(ByteSource& source, const std::string& name);

// Why the player will not play a file of these facts, as the words that follow the file's name
// ("is not Ogg Vorbis (it looks like MP3)"); empty when it plays.
std::string WhyItWillNotPlay(const AudioFacts& facts);

// A sound file of a kind that the conversion decodes and the player does not play: WAV, AIFF,
// FLAC, MP3, Ogg Opus, Ogg FLAC; not an Ogg Vorbis song, damaged or whole, nor another file.
bool IsConvertibleSound(AudioKind kind);

// Where a damaged stream breaks, as the decode check says it: "stops at 0:02.340: a page is
// missing or damaged there", or "does not play: ..." when no sound comes before the break.
std::string BreakText(const AudioFacts& facts);

// The playing time of samples at rate, in whole milliseconds: the one rounding of every time
// shown (down, so that no time is claimed that does not play). 0 for a rate of 0.
int64_t MsOfSamples(int64_t samples, int64_t rate);

// A playing time as m:ss.mmm ("3:05.250"); hours add to the minutes.
std::string PlayingTimeText(int64_t ms);

}  // namespace imagegen::audio
