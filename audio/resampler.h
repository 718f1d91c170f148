// Sound brought to the channels and sample rate the player's files are made with: channels
// mixed down or copied, the rate changed with libsamplerate.
#pragma once

#include <cstdint>
#include <vector>

namespace imagegen::audio {

// Interleaved frames of from channels as frames of to (1 or 2): mono is the mean of all
// channels; stereo from mono is the one channel on both sides, from more than two channels
// the first two (left and right in WAV, FLAC and Vorbis order).
std::vector<float> MixChannels(const std::vector<float>& samples, int from, int to);

// Interleaved frames at rate from as frames at rate to, by libsamplerate's band-limited sinc
// interpolation; the sound keeps its playing time to the frame. Throws std::runtime_error
// with the library's reason when it fails.
std::vector<float> Resample(const std::vector<float>& samples, int channels, int64_t from,
                            int64_t to);

}  // namespace imagegen::audio
