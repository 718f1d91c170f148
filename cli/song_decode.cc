#include "cli/song_decode.h"

#include <cstdio>

#include "audio/audio_facts.h"
#include "audio/decode_check.h"
#include "audio/file_source.h"
#include "check/image_check_files.h"
#include "check/image_dump.h"
#include "cli/song_check.h"

namespace imagegen::cli {

namespace {

constexpr int64_t kSectorBytes = 512;

// One file of the image, where its sectors lie.
class FileInImage : public audio::ByteSource {
 public:
  FileInImage(const ImageBytes& image, const CheckedFile& file)
      : image_(image), start_(file.firstSector * kSectorBytes), size_(file.size) {}
  int64_t size() const override { return size_; }
  size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    if (offset < 0 || offset >= size_) return 0;
    const size_t wanted = size_t(std::min<int64_t>(int64_t(count), size_ - offset));
    return image_.ReadAt(start_ + offset, static_cast<uint8_t*>(buffer), wanted);
  }

 private:
  const ImageBytes& image_;
  int64_t start_, size_;
};

}  // namespace

int DecodeImageSongs(const std::string& imagePath, const ImageCheck& check, TerminalHooks& hooks) {
  const FileBytes file(imagePath);
  const ImageFileView view(file, check.spareDump ? ImageForm::spareDump : ImageForm::plain);
  int64_t total = 0, done = 0;
  for (const CheckedFile& f : check.files) total += f.size;
  audio::SongTotals totals;
  std::vector<std::string> faults;
  for (const CheckedFile& f : check.files) {
    FileInImage song(view.image(), f);
    const audio::DecodeCheck decoded =
        audio::DecodeToEnd(song, imagePath + " (" + f.shortName + ")", [&](int64_t read, int64_t) {
          hooks.ShowByteProgress(ProgressPhase::decoding, done + read, total);
        });
    done += f.size;
    hooks.ShowByteProgress(ProgressPhase::decoding, done, total);
    if (decoded.plays) {
      totals.playingMs += decoded.decodedMs;
      ++totals.playing;
      continue;
    }
    ++totals.notPlaying;
    faults.push_back(decoded.decodedMs > 0
                         ? f.shortName + " stops at " + audio::PlayingTimeText(decoded.decodedMs) +
                               ": " + decoded.problem
                         : f.shortName + " does not play: " + decoded.problem);
  }
  hooks.EndProgress();
  for (const std::string& fault : faults) std::printf("DECODE: %s\n", fault.c_str());
  std::printf("%s\n", audio::PlayingTimeLine(totals).c_str());
  return totals.notPlaying;
}

}  // namespace imagegen::cli
