#include "audio/audio_facts.h"

#include <cstdint>
#include <cstdio>

#include "audio/file_source.h"
#include "audio/page_check.h"
#include "model/errors.h"

namespace imagegen::audio {

namespace {

// How many bytes one read takes: large enough that the system's calls cost little beside
// libogg's checksums, small enough to stay in the processor's cache.
constexpr size_t kReadBytes = 128 * 1024;

}  // namespace

const char* KindName(AudioKind kind) {
  switch (kind) {
    case AudioKind::oggVorbis:
      return "Ogg Vorbis";
    case AudioKind::damagedOggVorbis:
      return "damaged Ogg Vorbis";
    case AudioKind::wav:
      return "WAV";
    case AudioKind::aiff:
      return "AIFF";
    case AudioKind::flac:
      return "FLAC";
    case AudioKind::mp3:
      return "MP3";
    case AudioKind::oggOpus:
      return "Ogg Opus";
    case AudioKind::oggFlac:
      return "Ogg FLAC";
    case AudioKind::otherOgg:
      return "Ogg, not Vorbis";
    case AudioKind::notAudio:
      break;
  }
  return "not audio";
}

AudioFacts ReadAudioFacts(const std::string& path) {
  FileSource source;
  if (const std::error_code error = source.Open(path)) throw FileError(error, path);
  return ReadAudioFacts(source, path);
}

AudioFacts ReadAudioFacts(ByteSource& source, const std::string& path) {
  PageCheck check;
  for (int64_t at = 0; check.wantsMore();) {
    const size_t got = source.ReadAt(at, check.Room(kReadBytes), kReadBytes);
    if (source.error()) throw FileError(source.error(), path);
    check.Wrote(got);
    if (got == 0) break;
    at += int64_t(got);
  }
  AudioFacts facts = check.Finish();
  facts.bytes = source.size();  // a file that is no Ogg stream is read no further than its start
  return facts;
}

bool IsConvertibleSound(AudioKind kind) {
  switch (kind) {
    case AudioKind::wav:
    case AudioKind::aiff:
    case AudioKind::flac:
    case AudioKind::mp3:
    case AudioKind::oggOpus:
    case AudioKind::oggFlac:
      return true;
    default:
      return false;
  }
}

std::string WhyItWillNotPlay(const AudioFacts& facts) {
  switch (facts.kind) {
    case AudioKind::oggVorbis:
      return "";
    case AudioKind::damagedOggVorbis:
      return "is a damaged Ogg Vorbis stream (it " + BreakText(facts) + ")";
    case AudioKind::notAudio:
      return "is not Ogg Vorbis (it does not look like audio)";
    default:
      return std::string("is not Ogg Vorbis (it looks like ") + KindName(facts.kind) + ")";
  }
}

std::string BreakText(const AudioFacts& facts) {
  if (facts.breakMs > 0) return "stops at " + PlayingTimeText(facts.breakMs) + ": " + facts.damage;
  return "does not play: " + facts.damage;
}

int64_t MsOfSamples(int64_t samples, int64_t rate) {
  if (rate <= 0) return 0;
  // In two parts, so that no length a stream can claim overflows; past the largest time that
  // can be held, the largest.
  const int64_t seconds = samples / rate;
  if (seconds >= INT64_MAX / 1000 - 1) return INT64_MAX;
  return seconds * 1000 + samples % rate * 1000 / rate;
}

std::string PlayingTimeText(int64_t ms) {
  char text[48];
  std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  return text;
}

}  // namespace imagegen::audio
