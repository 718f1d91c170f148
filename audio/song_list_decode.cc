#include "audio/song_list_decode.h"

#include <memory>

namespace imagegen::audio {

namespace {

// A file that reads as ended once the work is asked to stop, so that a long song's decode ends
// soon too; what it decoded then is thrown away.
class StoppableSource : public ByteSource {
 public:
  StoppableSource(ByteSource& source, ProgressSink& progress)
      : source_(source), progress_(progress) {}
  int64_t size() const override { return source_.size(); }
  size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    return progress_.StopAsked() ? 0 : source_.ReadAt(offset, buffer, count);
  }
  std::error_code error() const override { return source_.error(); }

 private:
  ByteSource& source_;
  ProgressSink& progress_;
};

}  // namespace

std::vector<DecodeCheck> DecodeSongList(const ByteSourceList& files, ProgressSink& progress) {
  constexpr ProgressPhase phase = ProgressPhase::decoding;
  const int count = files.count();
  int64_t total = 0, done = 0;
  for (int k = 0; k < count; ++k) total += files.size(k);
  std::vector<DecodeCheck> decoded;
  for (int k = 0; k < count && !progress.StopAsked(); ++k) {
    progress.Step(phase, k + 1, count);
    const std::unique_ptr<ByteSource> file = files.Open(k);
    StoppableSource source(*file, progress);
    DecodeCheck check = DecodeToEnd(source, files.name(k), [&](int64_t read, int64_t) {
      progress.Progress(phase, done + read, total);
    });
    if (progress.StopAsked()) break;
    decoded.push_back(std::move(check));
    done += files.size(k);
    progress.Progress(phase, done, total);
  }
  return decoded;
}

}  // namespace imagegen::audio
