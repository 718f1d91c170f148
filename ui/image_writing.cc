#include "ui/image_writing.h"

#include "model/errors.h"
#include "model/output_file.h"
#include "model/source_file.h"
#include "os/paths.h"
#include "output/image_writer.h"
#include "ui/progress_texts.h"
#include "ui/remembered_folders.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

constexpr char kCancelText[] = "Cancel";
constexpr char kWriteText[] = "Write Image File";

// A folder typed into the save dialog that is not there yet is offered to be made, when the
// folder it goes in is there; false when the user says no. Any other folder is left for the
// write, which says what is wrong with it.
bool MakeMissingFolder(const std::string& path, Dialogs& dialogs, const Platform& platform) {
  const std::string folder = FolderOf(path);
  if (KindOfFile(folder) != FileKind::missing ||
      KindOfFile(FolderOf(folder)) != FileKind::directory)
    return true;
  if (!dialogs.AskYesNo(platform.Title(),
                        "The folder " + platform.ShownPath(folder) + " does not exist. Make it?"))
    return false;
  if (const std::error_code error = os::CreateFolder(folder)) throw FileError(error, folder);
  return true;
}

}  // namespace

ImageWriting::ImageWriting(Container& client, const WindowServices& services,
                           Neighbours& neighbours)
    : services_(services), neighbours_(neighbours) {
  writeImageButton = &client.AddButton(Place("ExportImage", 730, 454, 106, 22), kWriteText);
  imageSaveDialog.fileName = kFirstImageName;
  imageSaveDialog.filter = kSaveFilter;
}

ImageWriting::~ImageWriting() = default;

void ImageWriting::ConnectEvents(MenuItem& cancelItem) {
  cancelWriteItem_ = &cancelItem;
  // While a write runs the button is its Cancel, which no held event keeps from stopping it.
  writeImageButton->OnClick = [this,
                               write = services_.Handler(*this, &ImageWriting::WriteImageClick)] {
    writing_ ? CancelWriteClick() : write();
  };
  cancelItem.OnClick = [this] { CancelWriteClick(); };
}

void ImageWriting::WriteImageClick() {
  // No image name is asked for an image that cannot be made.
  if (!neighbours_.ReadyToWrite()) return;
  const Platform& platform = services_.platform;
  if (!AskInRememberedFolder(imageSaveDialog, services_.dialogs, kImageFolderSetting)) return;
  const std::string path = imageSaveDialog.fileName;
  if (!MakeMissingFolder(path, services_.dialogs, platform)) return;
  std::unique_ptr<WorkProgress> progress = neighbours_.ShowWorkProgress();
  ImagePlan plan;
  try {
    plan = WriteInBackground(path, neighbours_.CurrentSettings());
    neighbours_.ShowBoldLine("");
  } catch (const WriteStopped&) {
    // Said where the write's progress was; the status line goes on showing the list's songs.
    progress.reset();
    services_.platform.SetTitle(kApplicationTitle);
    neighbours_.ShowBoldLine("Write cancelled: nothing was written to " + platform.ShownPath(path) +
                             ", and the image list is as it was");
    return;
  }
  progress.reset();
  neighbours_.ImageWritten(path, plan);
}

ImagePlan ImageWriting::WriteInBackground(const std::string& path, const DeviceSettings& settings) {
  struct Showing {
    ImageWriting& writing;
    explicit Showing(ImageWriting& writing) : writing(writing) { writing.ShowWriting(true); }
    ~Showing() { writing.ShowWriting(false); }
  } showing(*this);
  // The dialog's picture goes, and Cancel shows, before the work starts.
  neighbours_.PaintNow();

  std::optional<ImagePlan> plan;
  std::exception_ptr error;
  bool finished = false;
  if (!work_) work_ = std::make_unique<BackgroundWork>(services_.platform);
  // The job reads the settings and the image list, which stay as they are: the window's events
  // are held until it has finished.
  work_->Start(
      [&](const BackgroundWork::Job& job) {
        SinkFromWorker progress(job, neighbours_.WindowProgress(), stopAsked_);
        try {
          plan = WriteShowingNotices(path, settings, progress);
        } catch (...) {
          error = std::current_exception();
        }
      },
      [&finished] { finished = true; });
  while (!finished) services_.platform.WaitForEvents();
  if (error) std::rethrow_exception(error);
  return std::move(*plan);
}

ImagePlan ImageWriting::WriteShowingNotices(const std::string& path, const DeviceSettings& settings,
                                            SinkFromWorker& progress) {
  const auto show = [&](const WriteNotice& notice) {
    progress.WaitUntilShown([this, text = notice.text] { services_.ShowMessage(text); });
  };
  ImageFilesWrite write(path);
  if (const std::optional<WriteNotice> leftovers = write.LeftoversNotice()) show(*leftovers);
  const ImageRequest request{path, settings, neighbours_.List(), progress};
  ImagePlan plan = PlanImage(request);
  for (const WriteNotice& notice : plan.notices) {
    // Asked about before the write began: the user chose to write without it.
    if (notice.kind == WriteNotice::Kind::missingBootFile && neighbours_.MissingBootCodeAccepted())
      continue;
    show(notice);
  }
  write.Write(request, plan, clock_);
  return plan;
}

void ImageWriting::ShowWriting(bool writing) {
  writing_ = writing;
  stopAsked_ = false;
  writeImageButton->SetText(writing ? kCancelText : kWriteText);
  cancelWriteItem_->SetVisible(writing);
}

void ImageWriting::CancelWriteClick() {
  if (writing_) stopAsked_ = true;
}

}  // namespace imagegen::ui
