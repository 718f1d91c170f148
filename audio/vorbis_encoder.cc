/*
 * Encodes interleaved float frames as an Ogg Vorbis stream, handing pages to the sink as they
 * fill. The constructor sends the header pages, Write gathers frames into blocks of one size and
 * passes each full block to Analyse, and Finish sends the rest and marks the end, so Write must
 * not follow it. Within Analyse, samples become blocks, then packets, then pages.
 */
#include "audio/vorbis_encoder.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace imagegen::audio {

namespace {

// Frames handed to the encoder at a time, as the library's example reads them; the encoder is
// always given whole blocks of this size, so that its input does not depend on how the samples
// arrive.
constexpr int kFramesPerCall = 1024;

}  // namespace

// The library's structs point at one another (dsp at info, block at dsp), so they live together on
// the heap and never move.
struct VorbisEncoder::State {
  EncodeSettings settings;
  PageSink sink;
  vorbis_info info;
  vorbis_comment comment;
  vorbis_dsp_state dsp;
  vorbis_block block;
  ogg_stream_state stream;
  std::vector<float> pending;  // interleaved frames not yet a whole block
  int64_t done = 0;
  bool finished = false;

  void Emit(const ogg_page& page) {
    sink(page.header, size_t(page.header_len));
    sink(page.body, size_t(page.body_len));
  }
};

VorbisEncoder::VorbisEncoder(const EncodeSettings& settings, PageSink sink)
    : state_(std::make_unique<State>()) {
  State& s = *state_;
  s.settings = settings;
  s.sink = std::move(sink);
  vorbis_info_init(&s.info);
  if (vorbis_encode_init_vbr(&s.info, settings.channels, long(settings.sampleRate),
                             settings.quality) != 0) {
    vorbis_info_clear(&s.info);
    state_.reset();
    throw std::invalid_argument("the Vorbis encoder refuses these channels, rate and quality");
  }
  vorbis_comment_init(&s.comment);
  for (const auto& [field, value] : settings.comments) {
    // An empty value leaves its tag out altogether.
    if (!value.empty()) vorbis_comment_add_tag(&s.comment, field.c_str(), value.c_str());
  }
  vorbis_analysis_init(&s.dsp, &s.info);
  vorbis_block_init(&s.dsp, &s.block);
  ogg_stream_init(&s.stream, settings.serialNumber);
  s.pending.reserve(size_t(kFramesPerCall * settings.channels));

  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&s.dsp, &s.comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&s.stream, &header);
  ogg_stream_packetin(&s.stream, &commentHeader);
  ogg_stream_packetin(&s.stream, &codeHeader);
  // Flushed rather than left to fill, so that the headers end their page and the sound begins on a
  // new one.
  ogg_page page;
  while (ogg_stream_flush(&s.stream, &page) != 0) s.Emit(page);
}

VorbisEncoder::~VorbisEncoder() {
  if (!state_) return;
  State& s = *state_;
  // Taken down in the reverse order of setting up: block uses dsp and dsp uses info, so info goes
  // last.
  ogg_stream_clear(&s.stream);
  vorbis_block_clear(&s.block);
  vorbis_dsp_clear(&s.dsp);
  vorbis_comment_clear(&s.comment);
  vorbis_info_clear(&s.info);
}

// Hands frames (0: the end) of the pending samples to the analysis and takes out every page
// the stream gives.
void VorbisEncoder::Analyse(int frames) {
  State& s = *state_;
  const int channels = s.settings.channels;
  if (frames > 0) {
    // The library wants one array per channel, so the interleaved frames are spread out.
    float** buffer = vorbis_analysis_buffer(&s.dsp, frames);
    for (int f = 0; f < frames; ++f)
      for (int c = 0; c < channels; ++c) buffer[c][f] = s.pending[size_t(f * channels + c)];
  }
  // A count of 0 tells the library that the sound has ended, so it must be passed only once, from
  // Finish.
  vorbis_analysis_wrote(&s.dsp, frames);
  s.pending.clear();
  ogg_page page;
  // Blocks overlap and vary in size, so one call may yield none or several; the loop takes all
  // that are ready.
  while (vorbis_analysis_blockout(&s.dsp, &s.block) == 1) {
    vorbis_analysis(&s.block, nullptr);
    vorbis_bitrate_addblock(&s.block);
    ogg_packet packet;
    while (vorbis_bitrate_flushpacket(&s.dsp, &packet) == 1) {
      ogg_stream_packetin(&s.stream, &packet);
      while (ogg_stream_pageout(&s.stream, &page) != 0) s.Emit(page);
    }
  }
  // Nothing more will come to fill a page, so what is left goes out part full.
  if (frames == 0)
    while (ogg_stream_flush(&s.stream, &page) != 0) s.Emit(page);
}

void VorbisEncoder::Write(const float* interleaved, int64_t frames) {
  State& s = *state_;
  const size_t perCall = size_t(kFramesPerCall * s.settings.channels);
  const float* end = interleaved + frames * s.settings.channels;
  while (interleaved < end) {
    // Counted in floats. In stereo a block is 2048: with 1500 pending and 1000 arriving, 548
    // complete it, and the other 452 wait for the next call.
    const size_t take = std::min(perCall - s.pending.size(), size_t(end - interleaved));
    s.pending.insert(s.pending.end(), interleaved, interleaved + take);
    interleaved += take;
    if (s.pending.size() < perCall) break;
    Analyse(kFramesPerCall);
    s.done += kFramesPerCall;
    // Asked every 65536 frames; done grows by 1024 at a time, so it meets each multiple exactly. A
    // false answer leaves the stream without its end.
    if (s.settings.progress && s.done % (kFramesPerCall * 64) == 0 && !s.settings.progress(s.done))
      throw EncodeStopped{};
  }
}

void VorbisEncoder::Finish() {
  State& s = *state_;
  // A second call does nothing, so the end is marked once.
  if (s.finished) return;
  s.finished = true;
  // Less than a block, since Write hands over each one it fills.
  const int rest = int(s.pending.size() / size_t(s.settings.channels));
  if (rest > 0) Analyse(rest);
  s.done += rest;
  Analyse(0);  // the end of the sound
}

std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved,
                                     const EncodeSettings& settings) {
  std::vector<uint8_t> out;
  // The sink is called already during construction, for the headers, so out has to exist before
  // the encoder.
  VorbisEncoder encoder(settings, [&out](const uint8_t* data, size_t count) {
    out.insert(out.end(), data, data + count);
  });
  encoder.Write(interleaved.data(), int64_t(interleaved.size()) / settings.channels);
  encoder.Finish();
  return out;
}

// Sets up the encoder's choice of mode without encoding; 0 when the library refuses the settings.
int64_t NominalBitrate(int channels, int64_t sampleRate, float quality) {
  vorbis_info info;
  vorbis_info_init(&info);
  int64_t bitrate = 0;
  if (vorbis_encode_init_vbr(&info, channels, long(sampleRate), quality) == 0)
    bitrate = info.bitrate_nominal;
  vorbis_info_clear(&info);
  return bitrate;
}

}  // namespace imagegen::audio
