#include "audio/resampler.h"

#include <samplerate.h>

#include <stdexcept>
#include <string>

namespace imagegen::audio {

std::vector<float> MixChannels(const std::vector<float>& samples, int from, int to) {
  if (from == to) return samples;
  const size_t frames = samples.size() / size_t(from);
  std::vector<float> mixed(frames * size_t(to));
  for (size_t f = 0; f < frames; ++f) {
    const float* in = &samples[f * size_t(from)];
    float* out = &mixed[f * size_t(to)];
    if (to == 1) {
      float sum = 0;
      for (int c = 0; c < from; ++c) sum += in[c];
      out[0] = sum / float(from);
    } else {
      out[0] = in[0];
      out[1] = from == 1 ? in[0] : in[1];
    }
  }
  return mixed;
}

std::vector<float> Resample(const std::vector<float>& samples, int channels, int64_t from,
                            int64_t to) {
  if (from == to) return samples;
  const double ratio = double(to) / double(from);
  const int64_t frames = int64_t(samples.size()) / channels;
  // The whole sound in one call, so that the library's delay is flushed at its end; a few
  // frames of room over the exact count for the rounding of the ratio.
  const int64_t room = int64_t(double(frames) * ratio) + 16;
  std::vector<float> out(size_t(room * channels));
  SRC_DATA data{};
  data.data_in = samples.data();
  data.input_frames = long(frames);
  data.data_out = out.data();
  data.output_frames = long(room);
  data.src_ratio = ratio;
  if (const int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels))
    throw std::runtime_error(std::string("resampling failed: ") + src_strerror(error));
  out.resize(size_t(data.output_frames_gen * channels));
  return out;
}

}  // namespace imagegen::audio
