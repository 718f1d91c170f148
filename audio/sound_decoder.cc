/*
 * Turns a sound file into interleaved float frames through one reader with two backends. The
 * constructor picks the backend from the facts read off the file, takes format and tags while its
 * concrete type is still known, then keeps it by its base. Each read goes down to the backend, and
 * a count of zero or less ends the sound in Stop, which keeps the reason. Failures of the system
 * are held apart from damage: the source is asked for its error after library calls, and that
 * error is thrown as FileError.
 */
#include "audio/sound_decoder.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "audio/audio_facts.h"
#include "audio/file_source.h"
#include "model/errors.h"

namespace imagegen::audio {

// One way of decoding: frames into an interleaved buffer, and a clause for a stop.
class SoundReader::Backend {
 public:
  virtual ~Backend() = default;
  // Frames read; 0 at the end. A negative count: the sound stops here, for reason.
  virtual int64_t Read(float* out, int64_t frames, std::string& reason) = 0;
  virtual bool Seek(int64_t frame) = 0;
  // Read to the end: why the file's end is not the sound's, or empty.
  virtual std::string EndProblem(int64_t framesRead) = 0;
};

namespace {

// libsndfile reads through our own source, so that every system call goes through os/ and a
// name in any language opens on Windows as on Linux.
sf_count_t Length(void* data) { return static_cast<SourceCursor*>(data)->source().size(); }
// The cursor answers 0 for success, while libsndfile wants the new position, so the position is
// asked for separately.
sf_count_t Seek(sf_count_t offset, int whence, void* data) {
  SourceCursor& cursor = *static_cast<SourceCursor*>(data);
  if (cursor.Seek(offset, whence) != 0) return -1;
  return cursor.position();
}
sf_count_t Read(void* buffer, sf_count_t count, void* data) {
  return sf_count_t(static_cast<SourceCursor*>(data)->Read(buffer, size_t(count)));
}
// The file is opened for reading only; this just fills the slot in the table of callbacks.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* data) { return static_cast<SourceCursor*>(data)->position(); }

std::string Tag(SNDFILE* file, int which) {
  // Null when the file has no such tag, and a std::string must not be made from null.
  const char* text = sf_get_string(file, which);
  return text ? text : "";
}

class SndfileBackend : public SoundReader::Backend {
 public:
  // libsndfile keeps the address of cursor_ for as long as file_ is open, so the object must stay
  // where it was built.
  SndfileBackend(ByteSource& source, const std::string& name) : cursor_(source) {
    // Seek and Read are qualified because the class's own members of those names would hide the
    // callbacks.
    static SF_VIRTUAL_IO io = {Length, audio::Seek, audio::Read, Write, Tell};
    file_ = sf_open_virtual(&io, SFM_READ, &info_, &cursor_);
    // Asked before file_ is looked at, since a failed system read can also make the open fail and
    // would then pass for a bad file. The handle is closed by hand: a constructor that throws runs
    // no destructor.
    if (source.error()) {
      if (file_) sf_close(file_);
      throw FileError(source.error(), name);
    }
    if (!file_)
      throw UserError(name + " is not a sound file that can be converted (" + sf_strerror(nullptr) +
                      ")");
  }
  ~SndfileBackend() override { sf_close(file_); }

  SoundFormat format() const { return {info_.channels, info_.samplerate, info_.frames}; }
  std::string TagOf(int which) const { return Tag(file_, which); }

  int64_t Read(float* out, int64_t frames, std::string& reason) override {
    // Counts frames, not single values, so out needs room for frames times channels floats.
    const sf_count_t got = sf_readf_float(file_, out, frames);
    // A short count is still sound, so the error is asked for only when nothing came.
    if (got > 0) return got;
    if (sf_error(file_) != SF_ERR_NO_ERROR) {
      reason = std::string("decoding fails there (") + sf_strerror(file_) + ")";
      return -1;
    }
    return 0;
  }
  bool Seek(int64_t frame) override { return sf_seek(file_, frame, SEEK_SET) >= 0; }

  std::string EndProblem(int64_t framesRead) override {
    // An MP3's header frames are an estimate, and a stream of unknown length gives the most.
    const int kind = info_.format & SF_FORMAT_TYPEMASK;
    // A FLAC whose header gives 441000 frames but which ends after 300000 was cut short; kinds
    // whose count is no promise skip this test.
    if (kind != SF_FORMAT_MPEG && info_.frames != SF_COUNT_MAX && framesRead < info_.frames)
      return "the file ends there, before the end its header gives";
    // A WAV or AIFF cut short: libsndfile shortens the data to the file and says so in its log
    // ("data : 1764000 (should be 1058382)").
    char log[4096] = {};
    sf_command(file_, SFC_GET_LOG_INFO, log, sizeof log);
    // The zeroed buffer makes an empty log end the loop at once; a last line without a newline is
    // still looked at before the break.
    for (const char* line = log; *line;) {
      const char* end = std::strchr(line, '\n');
      const std::string text(line, end ? size_t(end - line) : std::strlen(line));
      // Both tests must hold, so that a corrected size on another chunk's line does not pass for a
      // cut in the sound.
      if ((text.starts_with("data") || text.starts_with("SSND")) &&
          text.find("(should be") != std::string::npos)
        return "the file ends there, before the end its header gives";
      if (!end) break;
      line = end + 1;
    }
    return "";
  }

 private:
  SourceCursor cursor_;
  SF_INFO info_{};
  SNDFILE* file_ = nullptr;
};

class VorbisfileBackend : public SoundReader::Backend {
 public:
  VorbisfileBackend(ByteSource& source, const std::string& name, std::string endDamage)
      : source_(source), name_(name), cursor_(source), endDamage_(std::move(endDamage)) {
    // The close callback is null because the source belongs to the caller and must outlive the
    // stream.
    const ov_callbacks callbacks = {CursorRead, CursorSeek<ogg_int64_t>, nullptr, CursorTell};
    const int opened = ov_open_callbacks(&cursor_, &file_, nullptr, 0, callbacks);
    if (source.error()) {
      // A failed open has already cleaned up file_, so only an open that succeeded is cleared
      // here.
      if (opened == 0) ov_clear(&file_);
      throw FileError(source.error(), name);
    }
    if (opened != 0) throw UserError(name + " is a damaged Ogg Vorbis stream that cannot be read");
    const vorbis_info* info = ov_info(&file_, 0);
    // The total over all links is negative when it cannot be told; that becomes 0 frames.
    format_ = {info->channels, info->rate, std::max<ogg_int64_t>(0, ov_pcm_total(&file_, -1))};
  }
  ~VorbisfileBackend() override { ov_clear(&file_); }

  const SoundFormat& format() const { return format_; }
  std::string TagOf(const char* field) {
    const char* value = vorbis_comment_query(ov_comment(&file_, 0), field, 0);
    return value ? value : "";
  }

  int64_t Read(float* out, int64_t frames, std::string& reason) override {
    float** pcm = nullptr;
    int link = 0;
    // The cap keeps the 64-bit count within an int: asked for 3000000 frames, this requests
    // 1048576, and the caller reads again for more.
    const long got = ov_read_float(&file_, &pcm, int(std::min<int64_t>(frames, 1 << 20)), &link);
    if (source_.error()) throw FileError(source_.error(), name_);
    // vorbisfile could go on after a hole, but the negative count makes the reader stop there, so
    // the frames given never skip a gap.
    if (got == OV_HOLE) {
      reason = "a page is missing or damaged there";
      return -1;
    }
    if (got < 0) {
      reason = "the stream is damaged there";
      return -1;
    }
    const vorbis_info* info = ov_info(&file_, link);
    // The caller sized out for the first link's channels. With 4096 stereo frames it holds 8192
    // floats, while six channels would write 24576, so this must come before the copy.
    if (got > 0 && (info->channels != format_.channels || info->rate != format_.sampleRate)) {
      reason = "a link of the chain with other channels or another rate begins there";
      return -1;
    }
    const int channels = format_.channels;
    // vorbisfile gives one array per channel; in stereo, frame 2 of channel 1 lands in out[5].
    for (long f = 0; f < got; ++f)
      for (int c = 0; c < channels; ++c) out[f * channels + c] = pcm[c][f];
    return got;
  }
  bool Seek(int64_t frame) override { return ov_pcm_seek(&file_, frame) == 0; }
  // The damage was found when the facts were read, before decoding, so the count of frames plays
  // no part.
  std::string EndProblem(int64_t) override { return endDamage_; }

 private:
  ByteSource& source_;
  std::string name_;
  SourceCursor cursor_;
  OggVorbis_File file_{};
  SoundFormat format_;
  std::string endDamage_;
};

}  // namespace

SoundReader::SoundReader(ByteSource& source, const std::string& name)
    : source_(source), name_(name) {
  const AudioFacts facts = ReadAudioFacts(source, name);
  // A Vorbis file whose facts give no channels goes to libsndfile instead, which then accepts or
  // refuses it.
  if ((facts.kind == AudioKind::oggVorbis || facts.kind == AudioKind::damagedOggVorbis) &&
      facts.channels > 0) {
    auto backend = std::make_unique<VorbisfileBackend>(source, name, facts.damage);
    format_ = backend->format();
    title_ = backend->TagOf("TITLE");
    artist_ = backend->TagOf("ARTIST");
    album_ = backend->TagOf("ALBUM");
    backend_ = std::move(backend);
  } else {
    auto backend = std::make_unique<SndfileBackend>(source, name);
    format_ = backend->format();
    title_ = backend->TagOf(SF_STR_TITLE);
    artist_ = backend->TagOf(SF_STR_ARTIST);
    album_ = backend->TagOf(SF_STR_ALBUM);
    backend_ = std::move(backend);
  }
  if (format_.channels <= 0 || format_.sampleRate <= 0)
    throw UserError(name + " gives no channels or no sample rate");
}

// Defined here, where Backend is complete; the header only declares it, and unique_ptr needs the
// whole type to delete it.
SoundReader::~SoundReader() = default;

// An empty reason is a plain end, so a file of no frames is no error. With a reason and no frame
// before it, the whole file counts as damaged and this throws.
void SoundReader::Stop(const std::string& reason) {
  ended_ = true;
  breakReason_ = reason;
  if (!reason.empty() && framesRead_ == 0)
    throw UserError(name_ + " is damaged: no sound of it decodes (" + reason + ")");
}

int64_t SoundReader::Read(float* out, int64_t frames) {
  if (ended_ || frames <= 0) return 0;
  std::string reason;
  const int64_t got = backend_->Read(out, frames, reason);
  // Comes before got is used, because to the library a failed system read can look like an end or
  // like damage.
  if (source_.error()) throw FileError(source_.error(), name_);
  if (got > 0) {
    framesRead_ += got;
    return got;
  }
  // Only a count of 0 asks the backend about the end; a negative one brought its own reason.
  Stop(got < 0 ? reason : backend_->EndProblem(framesRead_));
  return 0;
}

bool SoundReader::Seek(int64_t frame) {
  if (!backend_->Seek(frame)) return false;
  ended_ = false;
  // Counts from the start of the sound, not from the seek, so the comparison with the header's
  // length in EndProblem still holds.
  framesRead_ = frame;
  return true;
}

// A sound that breaks off gives the frames before the break, and the result does not carry the
// reason.
DecodedSound DecodeSound(ByteSource& source, const std::string& name) {
  SoundReader reader(source, name);
  DecodedSound sound;
  sound.channels = reader.format().channels;
  sound.sampleRate = reader.format().sampleRate;
  sound.title = reader.title();
  sound.artist = reader.artist();
  sound.album = reader.album();
  constexpr int64_t kFrames = 4096;
  std::vector<float> block(size_t(kFrames * sound.channels));
  // Only the part filled is appended: 1808 stereo frames add 3616 of the block's 8192 floats.
  for (int64_t got; (got = reader.Read(block.data(), kFrames)) > 0;)
    sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + got * sound.channels);
  return sound;
}

SoundFormat ReadSoundFormat(ByteSource& source, const std::string& name) {
  // The format is copied out before the temporary reader is destroyed.
  return SoundReader(source, name).format();
}

}  // namespace imagegen::audio
