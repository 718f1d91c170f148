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
  int64_t sampleRate = 0;      // samples per second
  int64_t nominalBitrate = 0;  // bits per second, as the stream's header gives it; 0 when not
  int64_t samples = 0;         // per channel
  int64_t playingMs = 0;
  int64_t bytes = 0;
  std::string damage;  // for a damaged stream: where and how it breaks, as a clause
  bool plays() const { return kind == AudioKind::oggVorbis; }
};

// Reads the file's headers and its last page, never the whole stream: enough to tell its kind,
// its format and its playing time, and a stream cut short. Throws FileError when the file
// cannot be read.
AudioFacts ReadAudioFacts(const std::string& path);
using ByteSource = imagegen::ByteSource;
// The same for the bytes of source; name names it in a FileError.
AudioFacts ReadAudioFacts(ByteSource& source, const std::string& name);

// Why the player will not play a file of these facts, as the words that follow the file's name
// ("is not Ogg Vorbis (it looks like MP3)"); empty when it plays.
std::string WhyItWillNotPlay(const AudioFacts& facts);

// A playing time as m:ss.mmm ("3:05.250"); hours add to the minutes.
std::string PlayingTimeText(int64_t ms);

}  // namespace imagegen::audio
