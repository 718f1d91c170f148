// The check after opening an image: every file of the image decoded to its end where it lies in
// the image, as the player will read it, so that the image list marks the ones that will not
// play and the status line counts them, as it does for files added from disk. The decoding runs
// in the background with its progress in the bold line and File > "Cancel Opening" (Escape) to
// stop it; the image's list takes the window's place only once every song is decoded.
#include <algorithm>
#include <exception>

#include "audio/file_source.h"
#include "check/file_in_image.h"
#include "check/image_check_files.h"
#include "check/image_dump.h"
#include "model/errors.h"
#include "ui/main_window.h"

namespace imagegen::ui {

// What one opening decodes and what takes the window's place after: made on the UI thread, then
// the job's alone until it ends.
struct ImageSongsRun {
  std::string path;
  ImageCheck check;
  OpenedImage opened;
  std::unordered_map<int64_t, audio::DecodeCheck> songs;
  std::exception_ptr error;
  bool stopped = false;
  // Cancelled on the UI thread, where it is read: the job may have ended before it heard.
  bool cancelled = false;
};

namespace {

// A file of the image that reads as ended once the work is asked to stop, so that a long song's
// decode ends soon too; what it decoded then is thrown away.
class StoppableSource : public ByteSource {
 public:
  StoppableSource(ByteSource& source, const std::atomic<bool>& stop)
      : source_(source), stop_(stop) {}
  int64_t size() const override { return source_.size(); }
  size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
    return stop_ ? 0 : source_.ReadAt(offset, buffer, count);
  }
  std::error_code error() const override { return source_.error(); }

 private:
  ByteSource& source_;
  const std::atomic<bool>& stop_;
};

// The decoding, on its own thread: it reads the image and writes run alone, and tells the
// window how far it is through progress (the song's number and the share of all done).
void DecodeInBackground(ImageSongsRun& run, const std::atomic<bool>& stop,
                        const std::function<void(int, int, double)>& progress) {
  try {
    const FileBytes file(run.path);
    const ImageFileView view(file, run.check.spareDump ? ImageForm::spareDump : ImageForm::plain);
    const int count = int(run.check.files.size());
    int64_t total = 0, done = 0;
    for (const CheckedFile& song : run.check.files) total += song.size;
    for (int k = 0; k < count && !stop; ++k) {
      const CheckedFile& song = run.check.files[size_t(k)];
      progress(k + 1, count, total ? double(done) / double(total) : 0);
      FileInImage bytes(view.image(), song);
      StoppableSource source(bytes, stop);
      run.songs[song.firstSector * kSectorBytes] = audio::DecodeToEnd(
          source, run.path + " (" + song.shortName + ")", [&](int64_t read, int64_t) {
            progress(k + 1, count, total ? double(done + read) / double(total) : 0);
          });
      done += song.size;
    }
  } catch (...) {
    run.error = std::current_exception();
  }
  run.stopped = stop;
}

}  // namespace

void MainWindow::DecodeImageSongs(const std::string& path, const ImageCheck& check,
                                  OpenedImage opened) {
  // An opening still decoding gives way to this one; the bold line shows again what it showed
  // before the first.
  const bool decoding = DecodingImageSongs();
  imageSongsWork_.reset();
  auto run = std::make_shared<ImageSongsRun>();
  imageSongsRun_ = run;
  run->path = path;
  run->check = check;
  run->opened = std::move(opened);
  imageSongsWork_ = std::make_unique<BackgroundWork>(platform_);
  // The file information line shows the count while the songs decode, then what it showed.
  if (!decoding) imageSongsShown_ = fileInfoLabel->Text();
  cancelOpeningItem->SetVisible(true);
  progressBar->ShowProgress(0, 1000);
  imageSongsWork_->Start(
      [this, run](const BackgroundWork::Job& job) {
        // Told to the window at most as often as the share moves by a thousandth.
        int lastNumber = 0, lastShare = -1;
        DecodeInBackground(*run, job.StopAsked(), [&](int number, int count, double share) {
          const int thousandths = int(share * 1000);
          if (number == lastNumber && thousandths == lastShare) return;
          lastNumber = number;
          lastShare = thousandths;
          job.Report([this, number, count, thousandths] {
            SetProgressText("Decoding file " + std::to_string(number) + "/" +
                            std::to_string(count) + "  ");
            progressBar->ShowProgress(thousandths, 1000);
          });
        });
      },
      [this, run] { runner_.Run([&] { ImageSongsDecoded(*run); }); });
}

bool MainWindow::DecodingImageSongs() const {
  return imageSongsWork_ && imageSongsWork_->Running();
}

void MainWindow::CancelOpeningClick() {
  if (!DecodingImageSongs()) return;
  imageSongsRun_->cancelled = true;
  imageSongsWork_->Stop();
}

void MainWindow::ImageSongsDecoded(ImageSongsRun& run) {
  cancelOpeningItem->SetVisible(false);
  progressBar->Hide();
  SetProgressText(imageSongsShown_);
  // The songs are looked at before the list takes the window's place: an image that cannot be
  // read to the end of its files, or whose opening is cancelled, leaves the list as it was.
  if (run.error) std::rethrow_exception(run.error);
  if (run.stopped || run.cancelled) {
    SetProgressText("Opening cancelled: the image list is as it was");
    return;
  }
  OpenedImage& opened = run.opened;
  if (opened.settingsFound) ShowSettings(opened.settings);
  openedImageNote_ = opened.note;
  imageList_ = std::move(opened.list);
  imageSongs_ = std::move(run.songs);
  ImageListChanged({});
  savedLines_ = ListedLines();  // the image holds them: nothing to lose
}

}  // namespace imagegen::ui
