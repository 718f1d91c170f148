// Sound encoded as an Ogg Vorbis stream with libvorbisenc, as the library's own encoder example
// does it: headers, then blocks of 1,024 frames analysed, each page handed on as soon as the
// stream gives one. The same samples, settings and serial number give the same bytes, whatever
// the size of the pieces the samples come in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace imagegen::audio {

struct EncodeSettings {
  int channels = 2;
  int64_t sampleRate = 44100;
  float quality = 0.4f;  // libvorbisenc's VBR quality, -0.1 to 1.0
  int serialNumber = 1;  // of the Ogg stream
  // Vorbis comments, as (field name, value): ("TITLE", "..."), ("ARTIST", "...").
  std::vector<std::pair<std::string, std::string>> comments;
  // Told the frames encoded so far, now and then; may be empty. Returning false stops the
  // encode, which then throws EncodeStopped.
  std::function<bool(int64_t)> progress;
};

// The encode was stopped by its progress function: no fault, nothing to report.
struct EncodeStopped {};

// Where the stream's bytes go, page by page.
using PageSink = std::function<void(const uint8_t* data, size_t count)>;

class VorbisEncoder {
 public:
  // Starts the stream and hands its headers to sink. Throws std::invalid_argument for settings
  // the encoder refuses.
  VorbisEncoder(const EncodeSettings& settings, PageSink sink);
  ~VorbisEncoder();
  VorbisEncoder(const VorbisEncoder&) = delete;
  VorbisEncoder& operator=(const VorbisEncoder&) = delete;

  // Encodes frames of interleaved samples (-1.0 to 1.0, channels per frame). Throws
  // EncodeStopped when progress said stop, and what the sink throws.
  void Write(const float* interleaved, int64_t frames);
  // Ends the stream: the last frames and the page that closes it.
  void Finish();

  struct State;

 private:
  void Analyse(int frames);

  std::unique_ptr<State> state_;
};

// Encodes the frames all at once, in memory. Throws as VorbisEncoder does.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved,
                                     const EncodeSettings& settings);

// The bit rate that libvorbisenc announces for these channels, rate and quality (bits per
// second; 0 for settings it refuses), without encoding anything.
int64_t NominalBitrate(int channels, int64_t sampleRate, float quality);

}  // namespace imagegen::audio
