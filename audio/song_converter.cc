#include "audio/song_converter.h"

#include <vector>

#include "audio/file_source.h"
#include "audio/resampler.h"
#include "audio/sound_decoder.h"
#include "model/errors.h"

namespace imagegen::audio {

namespace {

// FNV-1a, 64 bits: a stable hash on every system and build.
constexpr uint64_t kFnvOffset = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

uint64_t HashBytes(uint64_t hash, const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) hash = (hash ^ data[i]) * kFnvPrime;
  return hash;
}

uint64_t HashNumber(uint64_t hash, int64_t value) {
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
  return HashBytes(hash, bytes, 8);
}

uint64_t HashSource(ByteSource& source, const std::string& name) {
  std::vector<uint8_t> buffer(1 << 20);
  uint64_t hash = kFnvOffset;
  for (int64_t offset = 0;;) {
    const size_t got = source.ReadAt(offset, buffer.data(), buffer.size());
    if (source.error()) throw FileError(source.error(), name);
    if (got == 0) break;
    hash = HashBytes(hash, buffer.data(), got);
    offset += int64_t(got);
  }
  return hash;
}

}  // namespace

PreparedSong PrepareSong(const std::string& path, const ConvertSettings& settings) {
  FileSource source;
  if (const std::error_code error = source.Open(path)) throw FileError(error, path);
  DecodedSound sound = DecodeSound(source, path);
  PreparedSong song;
  song.inputHash = HashSource(source, path);
  song.inputFrames = sound.frames();
  song.inputRate = sound.sampleRate;
  song.channels = settings.channels ? settings.channels : sound.channels == 1 ? 1 : 2;
  song.sampleRate = settings.sampleRate ? settings.sampleRate : sound.sampleRate;
  song.comments = {{"TITLE", sound.title}, {"ARTIST", sound.artist}, {"ALBUM", sound.album}};
  std::vector<float> mixed = MixChannels(sound.samples, sound.channels, song.channels);
  sound.samples = {};
  song.samples = Resample(mixed, song.channels, sound.sampleRate, song.sampleRate);
  return song;
}

int SongSerialNumber(const PreparedSong& song, double quality) {
  uint64_t hash = HashNumber(song.inputHash, song.channels);
  hash = HashNumber(hash, song.sampleRate);
  hash = HashNumber(hash, int64_t(quality * 1000));
  return int((hash ^ (hash >> 32)) & 0x7FFFFFFF);
}

std::vector<uint8_t> EncodeSong(const PreparedSong& song, double quality,
                                std::atomic<int64_t>* framesDone, const std::atomic<bool>* stop) {
  EncodeSettings settings;
  settings.channels = song.channels;
  settings.sampleRate = song.sampleRate;
  settings.quality = float(quality / 10);
  settings.serialNumber = SongSerialNumber(song, quality);
  settings.comments = song.comments;
  if (framesDone || stop) {
    settings.progress = [framesDone, stop](int64_t done) {
      if (framesDone) *framesDone = done;
      return !(stop && *stop);
    };
  }
  std::vector<uint8_t> bytes = EncodeOggVorbis(song.samples, settings);
  if (framesDone) *framesDone = song.frames();
  return bytes;
}

}  // namespace imagegen::audio
