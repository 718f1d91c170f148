#include "audio/decode_check.h"

#include "audio/audio_facts.h"
#include "audio/file_source.h"
#include "model/errors.h"

// The names first, so that the declarations take them.
// clang-format off
#include "audio/tremor_names.h"
#include <tremor/ivorbisfile.h>
// clang-format on

namespace imagegen::audio {

namespace {

// How many bytes of decoded sound one call takes, and how often progress is told.
constexpr int kPcmBytes = 16384;
constexpr int64_t kProgressEveryBytes = int64_t{1} << 20;

}  // namespace

DecodeCheck DecodeToEnd(const std::string& path,
                        const std::function<void(int64_t, int64_t)>& progress) {
  FileSource source;
  if (const std::error_code error = source.Open(path)) throw FileError(error, path);
  return DecodeToEnd(source, path, progress);
}

DecodeCheck DecodeToEnd(ByteSource& source, const std::string& name,
                        const std::function<void(int64_t, int64_t)>& progress) {
  DecodeCheck check;
  // A stream cut short decodes to its cut without an error; its end says it is cut.
  const AudioFacts facts = ReadAudioFacts(source, name);
  if (facts.kind != AudioKind::oggVorbis && facts.kind != AudioKind::damagedOggVorbis) {
    check.problem = "it " + WhyItWillNotPlay(facts);
    return check;
  }
  OggVorbis_File file;
  const ov_callbacks callbacks = {CursorRead, CursorSeek<ogg_int64_t>, nullptr, CursorTell};
  SourceCursor cursor(source);
  if (ov_open_callbacks(&cursor, &file, nullptr, 0, callbacks) != 0) {
    if (source.error()) throw FileError(source.error(), name);
    check.problem = "its Vorbis headers cannot be decoded";
    return check;
  }
  const int64_t rate = ov_info(&file, -1)->rate;
  char pcm[kPcmBytes];
  int64_t told = 0;
  for (;;) {
    int section = 0;
    const long got = ov_read(&file, pcm, kPcmBytes, &section);
    if (got == 0) break;
    if (got < 0) {
      check.problem = got == OV_HOLE ? "a page is missing or damaged there"
                                     : "a packet cannot be decoded there";
      break;
    }
    if (progress && cursor.position() - told >= kProgressEveryBytes) {
      told = cursor.position();
      progress(told, source.size());
    }
  }
  check.decodedMs = rate > 0 ? ov_pcm_tell(&file) * 1000 / rate : 0;
  ov_clear(&file);
  if (source.error()) throw FileError(source.error(), name);
  if (check.problem.empty() && facts.kind == AudioKind::damagedOggVorbis)
    check.problem = facts.damage;
  check.plays = check.problem.empty();
  return check;
}

}  // namespace imagegen::audio
