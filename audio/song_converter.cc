/*
 * Turns a sound file into Ogg Vorbis block by block, and estimates the size of such a conversion
 * from short pieces. InspectSong settles a song's shape and the hash of its bytes in a
 * PreparedSong, which ConvertSong needs filled, as it takes channels, rate, comments and serial
 * number from it. Conversion and prediction both push decoded blocks through Pump into encoders
 * that hand their bytes to a sink. Each public function that takes a path opens its own source and
 * reader, so only the PreparedSong carries anything from one step to the next.
 */
#include "audio/song_converter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "audio/file_source.h"
#include "audio/resampler.h"
#include "audio/sound_decoder.h"
#include "model/errors.h"

namespace imagegen::audio {

namespace {

// FNV-1a, 64 bits: a stable hash on every system and build.
constexpr uint64_t kFnvOffset = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

// Continues from the hash passed in, so a file hashed in blocks gives the same value whatever the
// block size.
uint64_t HashBytes(uint64_t hash, const uint8_t* data, size_t count) {
  for (size_t i = 0; i < count; ++i) hash = (hash ^ data[i]) * kFnvPrime;
  return hash;
}

// Feeds the value lowest byte first by shifting, so the result does not depend on the machine's
// byte order: 44100 (0xAC44) goes in as 0x44, 0xAC and six zeros.
uint64_t HashNumber(uint64_t hash, int64_t value) {
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = uint8_t(uint64_t(value) >> (8 * i));
  return HashBytes(hash, bytes, 8);
}

uint64_t HashSource(ByteSource& source, const std::string& name) {
  std::vector<uint8_t> buffer(1 << 16);
  uint64_t hash = kFnvOffset;
  for (int64_t offset = 0;;) {
    const size_t got = source.ReadAt(offset, buffer.data(), buffer.size());
    // Asked before the count is looked at, so that a failed read is not taken for the end of the
    // file and a partial hash returned.
    if (source.error()) throw FileError(source.error(), name);
    if (got == 0) break;
    hash = HashBytes(hash, buffer.data(), got);
    offset += int64_t(got);
  }
  return hash;
}

void OpenSource(FileSource& source, const std::string& path) {
  if (const std::error_code error = source.Open(path)) throw FileError(error, path);
}

PreparedSong ShapeOf(const SoundReader& reader, const ConvertSettings& settings) {
  const SoundFormat& in = reader.format();
  PreparedSong song;
  song.inputFrames = in.frames;
  song.inputRate = in.sampleRate;
  // A setting of 0 follows the input: mono stays mono, and anything wider, such as six channels,
  // becomes stereo.
  song.channels = settings.channels ? settings.channels : in.channels == 1 ? 1 : 2;
  song.sampleRate = settings.sampleRate ? settings.sampleRate : in.sampleRate;
  song.comments = {
      {"TITLE", reader.title()}, {"ARTIST", reader.artist()}, {"ALBUM", reader.album()}};
  return song;
}

// The input's frames, as its headers give them, when they are a length at all.
int64_t KnownFrames(const SoundReader& reader) {
  // 0 stands for an unknown length. The upper bound also keeps the products made from it, such as
  // total * piece, well inside 64 bits.
  const int64_t frames = reader.format().frames;
  return frames > 0 && frames < (int64_t(1) << 50) ? frames : 0;
}

// Frames decoded at a time.
constexpr int64_t kFramesPerRead = 4096;

// Reads up to limit frames of reader, brings each block to channels and rate and hands it to
// take(frames, count). At the end of the reading the rate changer gives the rest of its delay.
template <typename Take>
void Pump(SoundReader& reader, int channels, int64_t rate, int64_t limit, Take&& take) {
  const SoundFormat& in = reader.format();
  std::vector<float> block(size_t(kFramesPerRead * in.channels));
  std::vector<float> mixed(size_t(kFramesPerRead * channels)), resampled;
  std::optional<RateChanger> changer;
  if (in.sampleRate != rate) changer.emplace(channels, in.sampleRate, rate);
  for (int64_t read = 0;;) {
    // limit counts input frames. Once it is reached want is 0 and got stays 0, so a piece cut
    // short ends by the same path as a song that ran out.
    const int64_t want = std::min(kFramesPerRead, limit - read);
    const int64_t got = want > 0 ? reader.Read(block.data(), want) : 0;
    read += got;
    const float* shaped = block.data();
    if (in.channels != channels) {
      MixChannels(block.data(), got, in.channels, channels, mixed.data());
      shaped = mixed.data();
    }
    if (changer) {
      // The empty block at the end is passed with last set, which drains the changer; without it
      // the final frames of resampled sound would be lost. The changer lives for one Pump call, so
      // separate pieces share no filter state.
      changer->Process(shaped, got, got == 0, resampled);
      if (!resampled.empty()) take(resampled.data(), int64_t(resampled.size()) / channels);
    } else if (got > 0) {
      take(shaped, got);
    }
    if (got == 0) break;
  }
}

}  // namespace

PreparedSong InspectSong(const std::string& path, const ConvertSettings& settings) {
  FileSource source;
  OpenSource(source, path);
  // The reader is a temporary, gone before the hash reads the source again from offset 0.
  PreparedSong song = ShapeOf(SoundReader(source, path), settings);
  song.inputHash = HashSource(source, path);
  return song;
}

// Derived only from the input's bytes, channels, rate and quality, so repeating a conversion gives
// the same number, and changing one of them almost surely another.
int SongSerialNumber(const PreparedSong& song, double quality) {
  uint64_t hash = HashNumber(song.inputHash, song.channels);
  hash = HashNumber(hash, song.sampleRate);
  // Taken in thousandths, so that half steps stay distinct: 4.5 becomes 4500.
  hash = HashNumber(hash, int64_t(quality * 1000));
  // Folds the upper half into the lower and clears the sign bit, so the int is never negative.
  return int((hash ^ (hash >> 32)) & 0x7FFFFFFF);
}

void ConvertSong(const std::string& path, double quality, PreparedSong& song, const PageSink& sink,
                 std::atomic<int64_t>* framesDone, std::atomic<int64_t>* frames,
                 const std::atomic<bool>* stop) {
  FileSource source;
  OpenSource(source, path);
  SoundReader reader(source, path);
  EncodeSettings encode;
  encode.channels = song.channels;
  encode.sampleRate = song.sampleRate;
  // The encoder's scale is a tenth of the user's: 4.5 becomes 0.45.
  encode.quality = float(quality / 10);
  encode.serialNumber = SongSerialNumber(song, quality);
  encode.comments = song.comments;
  if (framesDone || stop) {
    encode.progress = [framesDone, stop](int64_t done) {
      if (framesDone) *framesDone = done;
      return !(stop && *stop);
    };
  }
  // An estimate in output frames, for the progress until the true count replaces it: 441000 frames
  // at 44100 Hz brought to 48000 Hz give 480000. It stays 0 when the length is unknown.
  if (frames)
    *frames = int64_t(double(KnownFrames(reader)) * double(song.sampleRate) /
                      double(reader.format().sampleRate));
  VorbisEncoder encoder(encode, sink);
  song.frames = 0;
  Pump(reader, song.channels, song.sampleRate, INT64_MAX, [&](const float* data, int64_t count) {
    encoder.Write(data, count);
    song.frames += count;
  });
  encoder.Finish();
  // From here inputFrames is what was really decoded, no longer what the headers announced;
  // song.frames counts output frames instead.
  song.inputFrames = reader.framesRead();
  song.damage = reader.breakReason();
  // Multiplied before dividing, to keep the milliseconds: 66150 frames at 44100 Hz give 1500.
  song.playedMs = reader.framesRead() * 1000 / reader.format().sampleRate;
  // Both end on the same exact number, so the progress closes at the full share even where the
  // estimate was off.
  if (frames) *frames = song.frames;
  if (framesDone) *framesDone = song.frames;
}

namespace {

// The pieces a song's size is measured on: this many, of this many seconds each; a song of
// not much more than their length is measured whole.
constexpr int kPieces = 8;
constexpr int64_t kPieceSeconds = 3;

}  // namespace

// Decodes the sound once and feeds each block to one encoder per quality; the sinks only count
// bytes. Results come in the order of qualities.
std::vector<double> PredictSongBytes(const std::string& path, const ConvertSettings& settings,
                                     const std::vector<double>& qualities,
                                     const std::atomic<bool>* stop) {
  FileSource source;
  OpenSource(source, path);
  SoundReader reader(source, path);
  const PreparedSong song = ShapeOf(reader, settings);
  std::vector<int64_t> bytes(qualities.size()), headerBytes(qualities.size());
  std::vector<std::unique_ptr<VorbisEncoder>> encoders;
  for (size_t i = 0; i < qualities.size(); ++i) {
    EncodeSettings encode;
    encode.channels = song.channels;
    encode.sampleRate = song.sampleRate;
    encode.quality = float(qualities[i] / 10);
    encode.comments = song.comments;
    // Stays valid for the encoder's life because bytes has its full size from the start and never
    // grows.
    int64_t* count = &bytes[i];
    encoders.push_back(std::make_unique<VorbisEncoder>(
        encode, [count](const uint8_t*, size_t n) { *count += int64_t(n); }));
    // Bytes put out before any sound are set apart, since they occur once per song and must not be
    // scaled with its length.
    headerBytes[i] = bytes[i];
  }
  const auto encodeAll = [&](const float* data, int64_t count) {
    for (auto& encoder : encoders) encoder->Write(data, count);
  };
  const int64_t total = KnownFrames(reader);
  const int64_t pieceFrames = kPieceSeconds * reader.format().sampleRate;
  int64_t measured = 0;  // input frames encoded
  // Eight pieces of 3 seconds make 24, and 5/4 of that is 30: songs up to 30 seconds, or of
  // unknown length, are encoded whole.
  if (total == 0 || total <= pieceFrames * kPieces * 5 / 4) {
    Pump(reader, song.channels, song.sampleRate, INT64_MAX, encodeAll);
    measured = reader.framesRead();
  } else {
    for (int piece = 0; piece < kPieces; ++piece) {
      if (stop && *stop) throw EncodeStopped{};
      // Centres each piece in its eighth of the song: in 240 seconds the eighths last 30, so
      // pieces start at 13.5, 43.5, 73.5 and so on.
      const int64_t start = total * piece / kPieces + (total / kPieces - pieceFrames) / 2;
      const int64_t before = reader.framesRead();
      // A file that cannot seek is measured on its pieces as they come.
      if (!reader.Seek(start)) reader.Seek(before);
      // Taken after the seek, so that only frames Pump reads are added to measured.
      const int64_t from = reader.framesRead();
      Pump(reader, song.channels, song.sampleRate, pieceFrames, encodeAll);
      measured += reader.framesRead() - from;
    }
  }
  for (auto& encoder : encoders) encoder->Finish();
  std::vector<double> predicted(qualities.size());
  // 240 seconds measured on 24 give a scale of 10. With an unknown length total is 0 and the scale
  // is 1; the inner max avoids dividing by zero when nothing was decoded.
  const double scale = double(std::max(total, measured)) / double(std::max<int64_t>(1, measured));
  for (size_t i = 0; i < qualities.size(); ++i)
    predicted[i] = double(headerBytes[i]) + double(bytes[i] - headerBytes[i]) * scale;
  return predicted;
}

// Decodes the whole song and drops the sound, since damage shows only once the reader gets there.
// damage and playedMs are set in song whatever the answer.
bool PlaysToItsEnd(const std::string& path, PreparedSong& song) {
  FileSource source;
  OpenSource(source, path);
  SoundReader reader(source, path);
  std::vector<float> block(size_t(kFramesPerRead * reader.format().channels));
  while (reader.Read(block.data(), kFramesPerRead) > 0) {
  }
  song.damage = reader.breakReason();
  song.playedMs = reader.framesRead() * 1000 / reader.format().sampleRate;
  return song.damage.empty();
}

}  // namespace imagegen::audio
