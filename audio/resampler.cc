#include "audio/resampler.h"

#include <samplerate.h>

#include <stdexcept>
#include <string>

namespace imagegen::audio {

void MixChannels(const float* in, int64_t frames, int from, int to, float* out) {
  for (int64_t f = 0; f < frames; ++f, in += from, out += to) {
    if (to == 1) {
      float sum = 0;
      for (int c = 0; c < from; ++c) sum += in[c];
      out[0] = sum / float(from);
    } else {
      const float left = in[0], right = from == 1 ? in[0] : in[1];
      out[0] = left;
      out[1] = right;
    }
  }
}

RateChanger::RateChanger(int channels, int64_t from, int64_t to)
    : channels_(channels), ratio_(double(to) / double(from)) {
  int error = 0;
  state_ = src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error);
  if (!state_) throw std::runtime_error(std::string("resampling failed: ") + src_strerror(error));
}

RateChanger::~RateChanger() { src_delete(state_); }

void RateChanger::Process(const float* in, int64_t frames, bool last, std::vector<float>& out) {
  // The library keeps what it cannot use yet and gives it on a later call, and the rest of its
  // delay once told the input has ended: it is asked again until it has taken the whole block
  // and, at the end, until it gives nothing more.
  int64_t made = 0;
  for (;;) {
    const int64_t room = int64_t(double(frames) * ratio_) + 1024;
    out.resize(size_t((made + room) * channels_));
    SRC_DATA data{};
    data.data_in = in;
    data.input_frames = long(frames);
    data.data_out = out.data() + made * channels_;
    data.output_frames = long(room);
    data.src_ratio = ratio_;
    data.end_of_input = last ? 1 : 0;
    if (const int error = src_process(state_, &data))
      throw std::runtime_error(std::string("resampling failed: ") + src_strerror(error));
    made += data.output_frames_gen;
    in += data.input_frames_used * channels_;
    frames -= data.input_frames_used;
    if (frames > 0) continue;
    if (!last || data.output_frames_gen == 0) break;
  }
  out.resize(size_t(made * channels_));
}

}  // namespace imagegen::audio
