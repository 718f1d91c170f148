#include "ui/image_opening.h"

#include <algorithm>
#include <exception>

#include "audio/song_list_decode.h"
#include "check/image_file_sources.h"
#include "check/image_settings.h"
#include "model/device_layout.h"
#include "model/errors.h"
#include "model/source_file.h"
#include "ui/remembered_folders.h"

namespace imagegen::ui {

// What one opening decodes and what takes the window's place after: made on the UI thread, then
// the job's alone until it ends.
struct ImageSongsRun {
  std::string path;
  ImageCheck check;
  OpenedImage opened;
  ImageSongs songs;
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

ImageOpening::ImageOpening(const WindowServices& services, Neighbours& neighbours)
    : services_(services), neighbours_(neighbours) {
  // Images are often saved without an extension: all files are offered too.
  imageOpenDialog.filter = "Device Image or Dump|*.img;*.bin|All Files|*";
}

ImageOpening::~ImageOpening() = default;

void ImageOpening::ConnectEvents(MenuItem& openItem, MenuItem& cancelItem) {
  cancelItem_ = &cancelItem;
  openItem.OnClick = services_.Handler(*this, &ImageOpening::OpenImageClick);
  cancelItem.OnClick = services_.Handler(*this, &ImageOpening::CancelOpeningClick);
}

void ImageOpening::OpenImageClick() {
  if (AskInRememberedFolder(imageOpenDialog, services_.dialogs, kImageFolderSetting))
    OpenImage(imageOpenDialog.fileName);
}

void ImageOpening::OpenImage(const std::string& path) {
  // The settings the image was written with: its report's, else its bytes'; the window's own
  // when neither tells them. Boot code of the image's own is not taken: the window writes the
  // boot code it is given.
  const std::unique_ptr<WorkProgress> progress = neighbours_.ShowWorkProgress();
  const DeviceSettings current = neighbours_.CurrentSettings();
  FoundSettings found = FindImageSettings(path, current.firmwareFolder);
  if (found.bootCodeUnnamed) {
    found.settings.bootChoice = current.bootChoice;
    found.settings.bootFileName = current.bootFileName;
  }
  const DeviceSettings settings = found.found() ? found.settings : current;
  CheckOptions options;
  options.bootContentFromImage = found.bootCodeUnnamed;
  const ImageCheck check = CheckImage(path, settings, {}, neighbours_.WindowProgress(), options);
  neighbours_.ShowBoldLine("");  // the bold line said which comparison ran
  if (!check.ok())
    throw UserError("The image " + path +
                    (found.found()
                         ? " cannot be opened with the device settings from " + found.source + ": "
                         : " cannot be opened with these device settings: ") +
                    check.fault);
  // As an opened list: built aside, it takes the window's place only when all of it is good.
  InputFile image;
  if (!image.Open(path)) throw FileError::NotFound(path);
  ImageList list;
  list.SetSourceImage({path, check.spareDump, image.size()});
  image.Close();
  DeviceLayout layout;
  imagegen::RecalcLayout(settings, list, layout);
  for (const CheckedFile& file : check.files) {
    if (!AddImageFile(file.shortName, file.firstSector * kSectorBytes, file.size, list, layout))
      throw UserError("Not enough space on device for the files of " + path);
  }
  // The songs are decoded in the background, and then the list takes the window's place.
  DecodeImageSongs(
      path, check,
      {std::move(list), settings, found.found(),
       "Opened " + services_.platform.ShownPath(path) + " with the device settings " +
           (found.found() ? "from " + found.source
                          : std::string("of the window: no report lies beside it and "
                                        "no volume was found in its first 4 MBytes"))});
}

void ImageOpening::DecodeImageSongs(const std::string& path, const ImageCheck& check,
                                    OpenedImage opened) {
  // An opening still decoding gives way to this one; the bold line shows again what it showed
  // before the first.
  const bool decoding = DecodingImageSongs();
  work_.reset();
  auto run = std::make_shared<ImageSongsRun>();
  run_ = run;
  run->path = path;
  run->check = check;
  run->opened = std::move(opened);
  work_ = std::make_unique<BackgroundWork>(services_.platform);
  // The file information line shows the count while the songs decode, then what it showed.
  if (!decoding) shownBefore_ = neighbours_.BoldLine();
  cancelItem_->SetVisible(true);
  neighbours_.WorkBar().ShowProgress(0, 1000);
  work_->Start(
      [this, run](const BackgroundWork::Job& job) {
        DecodingProgress progress(job.StopAsked(), [&](int number, int count, int thousandths) {
          job.Report([this, number, count, thousandths] {
            neighbours_.ShowBoldLine("Decoding file " + std::to_string(number) + "/" +
                                     std::to_string(count) + "  ");
            neighbours_.WorkBar().ShowProgress(thousandths, 1000);
          });
        });
        DecodeInBackground(*run, progress);
      },
      [this, run] { services_.runner.Run([&] { ImageSongsDecoded(*run); }); });
}

bool ImageOpening::DecodingImageSongs() const { return work_ && work_->Running(); }

void ImageOpening::CancelOpeningClick() {
  if (!DecodingImageSongs()) return;
  run_->cancelled = true;
  work_->Stop();
}

void ImageOpening::ImageSongsDecoded(ImageSongsRun& run) {
  cancelItem_->SetVisible(false);
  neighbours_.WorkBar().Hide();
  neighbours_.ShowBoldLine(shownBefore_);
  // The songs are looked at before the list takes the window's place: an image that cannot be
  // read to the end of its files, or whose opening is cancelled, leaves the list as it was.
  if (run.error) std::rethrow_exception(run.error);
  if (run.stopped || run.cancelled) {
    neighbours_.ShowBoldLine("Opening cancelled: the image list is as it was");
    return;
  }
  neighbours_.TakeOpenedImage(run.opened, run.songs);
}

}  // namespace imagegen::ui
