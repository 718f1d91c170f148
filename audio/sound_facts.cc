#include "audio/sound_facts.h"

#include "audio/file_source.h"
#include "audio/sound_decoder.h"
#include "model/errors.h"

namespace imagegen::audio {

void AddSoundFormat(const std::string& path, AudioFacts& facts) {
  FileSource source;
  if (const std::error_code error = source.Open(path)) throw FileError(error, path);
  SoundFormat format;
  try {
    format = ReadSoundFormat(source, path);
  } catch (const UserError&) {
    return;  // its kind is all that can be told
  }
  if (format.channels <= 0 || format.sampleRate <= 0) return;
  facts.channels = format.channels;
  facts.sampleRate = format.sampleRate;
  facts.samples = std::max<int64_t>(0, format.frames);
  facts.playingMs = MsOfSamples(facts.samples, facts.sampleRate);
  // mpg123 takes an MP3's length from its first frame's header unless it scans the file.
  facts.playingEstimated = facts.kind == AudioKind::mp3;
}

}  // namespace imagegen::audio
