// Sound brought to the channels and sample rate the player's files are made with, a block at a
// time: channels mixed down or copied, the rate changed with libsamplerate's src_process, whose
// state carries from one block to the next.
#pragma once

#include <cstdint>
#include <vector>

typedef struct SRC_STATE_tag SRC_STATE;

namespace imagegen::audio {

// frames interleaved frames of from channels as frames of to (1 or 2) into out: mono is the
// mean of all channels; stereo from mono is the one channel on both sides, from more than two
// channels the first two (left and right in WAV, FLAC and Vorbis order).
void MixChannels(const float* in, int64_t frames, int from, int to, float* out);

// Changes the rate of a stream of interleaved frames by libsamplerate's band-limited sinc
// interpolation; the sound keeps its playing time to the frame.
class RateChanger {
 public:
  // Throws std::runtime_error with the library's reason when it cannot start.
  RateChanger(int channels, int64_t from, int64_t to);
  ~RateChanger();
  RateChanger(const RateChanger&) = delete;
  RateChanger& operator=(const RateChanger&) = delete;

  // Takes frames frames (the last block with last set; it may be empty) and gives the frames
  // made from them in out, which it replaces. Throws std::runtime_error when the library fails.
  void Process(const float* in, int64_t frames, bool last, std::vector<float>& out);

 private:
  SRC_STATE* state_ = nullptr;
  int channels_;
  double ratio_;
};

}  // namespace imagegen::audio
