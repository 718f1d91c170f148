// One progress for a whole conversion. The fit encodes the songs at one quality after another,
// each encode counted from nothing again; here each is a part of one bar, in turn, so that the
// bar only moves on, and ends full once the work is done.
#pragma once

#include <algorithm>
#include <string>

#include "audio/song_batch.h"

namespace imagegen::ui {

class ConvertProgressShare {
 public:
  // parts: the most encodes of the songs the work makes (one when the quality is given).
  explicit ConvertProgressShare(int parts) : parts_(std::max(1, parts)) {}

  // The share of the whole work done, given how far the encode at quality is; an encode at a
  // quality not seen before begins the next part.
  double Done(double quality, const audio::BatchProgress& batch) {
    if (!started_ || quality != quality_) {
      if (started_) part_ = std::min(part_ + 1, parts_ - 1);
      started_ = true;
      quality_ = quality;
    }
    const double inPart = batch.count ? std::clamp(batch.songsDone / batch.count, 0.0, 1.0) : 0;
    done_ = std::max(done_, (part_ + inPart) / parts_);
    return done_;
  }

 private:
  int parts_;
  int part_ = 0;
  bool started_ = false;
  double quality_ = 0;
  double done_ = 0;
};

}  // namespace imagegen::ui
