// The check after opening an image: every file of the image decoded to its end where it lies in
// the image, as the player will read it, so that the image list marks the ones that will not
// play and the status line counts them, as it does for files added from disk. The decoding runs
// in the background with its progress in the bold line and File > "Cancel Opening" (Escape) to
// stop it; the image's list takes the window's place only once every song is decoded.
#include <algorithm>
#include <exception>

#include "audio/song_list_decode.h"
#include "check/image_file_sources.h"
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

// The decoding's progress as the window shows it: the song's number and the share of all the
// songs' bytes done, told at most as often as the share moves by a thousandth; the job's Stop is
// the decoding's.
class DecodingProgress : public ProgressSink {
 public:
  using Show = std::function<void(int number, int count, int thousandths)>;
  DecodingProgress(const std::atomic<bool>& stop, Show show)
      : stop_(stop), show_(std::move(show)) {}

  void Step(ProgressPhase, int item, int count) override {
    number_ = item;
    count_ = count;
    Tell();
  }
  void Progress(ProgressPhase, int64_t done, int64_t total) override {
    thousandths_ = int((total ? double(done) / double(total) : 0) * 1000);
    Tell();
  }
  bool StopAsked() override { return stop_; }

 private:
  void Tell() {
    if (number_ == toldNumber_ && thousandths_ == toldThousandths_) return;
    toldNumber_ = number_;
    toldThousandths_ = thousandths_;
    show_(number_, count_, thousandths_);
  }

  const std::atomic<bool>& stop_;
  Show show_;
  int number_ = 0, count_ = 0, thousandths_ = 0;
  int toldNumber_ = 0, toldThousandths_ = -1;
};

// The decoding, on its own thread: it reads the image and writes run alone.
void DecodeInBackground(ImageSongsRun& run, ProgressSink& progress) {
  try {
    const ImageFileSources files(run.path, run.check);
    const std::vector<audio::DecodeCheck> decoded = audio::DecodeSongList(files, progress);
    for (size_t k = 0; k < decoded.size(); ++k)
      run.songs[run.check.files[k].firstSector * kSectorBytes] = decoded[k];
  } catch (...) {
    run.error = std::current_exception();
  }
  run.stopped = progress.StopAsked();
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
  if (!decoding) imageSongsShown_ = browser_->fileInfoLabel->Text();
  cancelOpeningItem->SetVisible(true);
  browser_->progressBar->ShowProgress(0, 1000);
  imageSongsWork_->Start(
      [this, run](const BackgroundWork::Job& job) {
        DecodingProgress progress(job.StopAsked(), [&](int number, int count, int thousandths) {
          job.Report([this, number, count, thousandths] {
            SetProgressText("Decoding file " + std::to_string(number) + "/" +
                            std::to_string(count) + "  ");
            browser_->progressBar->ShowProgress(thousandths, 1000);
          });
        });
        DecodeInBackground(*run, progress);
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
  browser_->progressBar->Hide();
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
