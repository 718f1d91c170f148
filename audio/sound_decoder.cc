#include "audio/sound_decoder.h"

#include <sndfile.h>

#include <cstdio>

#include "audio/file_source.h"
#include "model/errors.h"

namespace imagegen::audio {

namespace {

// libsndfile reads through our own source, so that every system call goes through os/ and a
// name in any language opens on Windows as on Linux.
sf_count_t Length(void* data) { return static_cast<SourceCursor*>(data)->source().size(); }
sf_count_t Seek(sf_count_t offset, int whence, void* data) {
  SourceCursor& cursor = *static_cast<SourceCursor*>(data);
  if (cursor.Seek(offset, whence) != 0) return -1;
  return cursor.position();
}
sf_count_t Read(void* buffer, sf_count_t count, void* data) {
  return sf_count_t(static_cast<SourceCursor*>(data)->Read(buffer, size_t(count)));
}
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* data) { return static_cast<SourceCursor*>(data)->position(); }

std::string Tag(SNDFILE* file, int which) {
  const char* text = sf_get_string(file, which);
  return text ? text : "";
}

// Frames asked of the library at a time.
constexpr sf_count_t kFramesPerRead = 16384;

// Opens source with libsndfile, which reads it through cursor.
SNDFILE* Open(ByteSource& source, SourceCursor& cursor, SF_INFO& info, const std::string& name) {
  static SF_VIRTUAL_IO io = {Length, Seek, Read, Write, Tell};
  SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &cursor);
  if (source.error()) {
    if (file) sf_close(file);
    throw FileError(source.error(), name);
  }
  if (!file)
    throw UserError(name + " is not a sound file that can be converted (" + sf_strerror(nullptr) +
                    ")");
  return file;
}

}  // namespace

SoundFormat ReadSoundFormat(ByteSource& source, const std::string& name) {
  SourceCursor cursor(source);
  SF_INFO info{};
  SNDFILE* file = Open(source, cursor, info, name);
  sf_close(file);
  return {info.channels, info.samplerate, info.frames};
}

DecodedSound DecodeSound(ByteSource& source, const std::string& name) {
  SourceCursor cursor(source);
  SF_INFO info{};
  SNDFILE* file = Open(source, cursor, info, name);
  DecodedSound sound;
  sound.channels = info.channels;
  sound.sampleRate = info.samplerate;
  sound.title = Tag(file, SF_STR_TITLE);
  sound.artist = Tag(file, SF_STR_ARTIST);
  sound.album = Tag(file, SF_STR_ALBUM);
  // Integer samples come as floats of -1.0 to 1.0; a float file's own scale is kept.
  if (info.frames > 0 && info.frames < (int64_t(1) << 32))
    sound.samples.reserve(size_t(info.frames * info.channels));
  std::vector<float> block(size_t(kFramesPerRead * info.channels));
  for (;;) {
    const sf_count_t got = sf_readf_float(file, block.data(), kFramesPerRead);
    if (got <= 0) break;
    sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * info.channels);
  }
  const int status = sf_error(file);
  const std::string reason = sf_strerror(file);
  sf_close(file);
  if (source.error()) throw FileError(source.error(), name);
  if (status != SF_ERR_NO_ERROR)
    throw UserError(name + " is damaged: decoding it failed (" + reason + ")");
  if (sound.channels <= 0 || sound.sampleRate <= 0)
    throw UserError(name + " gives no channels or no sample rate");
  return sound;
}

}  // namespace imagegen::audio
