#include "audio/vorbis_encoder.h"

#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace imagegen::audio {

namespace {

// Frames handed to the encoder at a time.
constexpr int64_t kFramesPerCall = 1024;

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

// The steps of the library's own encoder example: headers, then blocks of analysed samples,
// each page taken out as soon as the stream gives one.
std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved,
                                     const EncodeSettings& settings) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, settings.channels, long(settings.sampleRate),
                             settings.quality) != 0) {
    vorbis_info_clear(&info);
    throw std::invalid_argument("the Vorbis encoder refuses these channels, rate and quality");
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  for (const auto& [field, value] : settings.comments) {
    if (!value.empty()) vorbis_comment_add_tag(&comment, field.c_str(), value.c_str());
  }
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, settings.serialNumber);

  std::vector<uint8_t> out;
  ogg_packet header, commentHeader, codeHeader;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &commentHeader);
  ogg_stream_packetin(&stream, &codeHeader);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

  const int channels = settings.channels;
  const int64_t frames = int64_t(interleaved.size()) / channels;
  bool stopped = false;
  for (int64_t done = 0;;) {
    const int64_t count = std::min(kFramesPerCall, frames - done);
    if (count <= 0) {
      vorbis_analysis_wrote(&dsp, 0);  // the end of the sound
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(count));
      for (int64_t f = 0; f < count; ++f) {
        for (int c = 0; c < channels; ++c)
          buffer[c][f] = interleaved[size_t((done + f) * channels + c)];
      }
      vorbis_analysis_wrote(&dsp, int(count));
      done += count;
      if (settings.progress && done % (kFramesPerCall * 64) == 0 && !settings.progress(done)) {
        stopped = true;
        break;
      }
    }
    bool ended = false;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          Append(out, page);
          ended = ogg_page_eos(&page) != 0;
        }
      }
    }
    if (count <= 0 || ended) break;
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  if (stopped) throw EncodeStopped{};
  return out;
}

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
