// "Write Image File": the image, its report and its spare copy written on a worker thread, with
// the progress it reports and a Cancel that leaves nothing under the final names.
#include "model/errors.h"
#include "model/output_file.h"
#include "model/source_file.h"
#include "os/paths.h"
#include "output/image_writer.h"
#include "ui/main_window.h"
#include "ui/progress_texts.h"
#include "ui/remembered_folders.h"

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

void MainWindow::WriteImageClick() {
  // No image name is asked for an image that cannot be made.
  FirmwareForWrite(CurrentSettings(), kFirmwareHintWindow);
  if (!firmware_->WriteWithoutMissingBootCode()) return;
  NoticeChangedSongs();
  if (!WriteSongsThatWillNotPlay()) return;
  if (!AskInRememberedFolder(imageSaveDialog, dialogs_, kImageFolderSetting)) return;
  const std::string path = imageSaveDialog.fileName;
  if (!MakeMissingFolder(path, dialogs_, platform_)) return;
  std::optional<WorkProgress> progress(std::in_place, *browser_->progressBar, workProgress_);
  ImagePlan plan;
  try {
    plan = WriteInBackground(path, CurrentSettings());
    SetProgressText("");
  } catch (const WriteStopped&) {
    // Said where the write's progress was; the status line goes on showing the list's songs.
    progress.reset();
    SetApplicationTitle(kApplicationTitle);
    SetProgressText("Write cancelled: nothing was written to " + platform_.ShownPath(path) +
                    ", and the image list is as it was");
    return;
  }
  progress.reset();
  ShowFirmwareUsed(path, plan.firmware);
  ShowImageWritten(path, plan);
  // The new image and its report show in the file list when they went into its folder.
  browser_->fileList->Reread();
  // Undo brings back the list just written.
  KeepForUndo();
  ClearImageClick();
  SetApplicationTitle(kApplicationTitle);
}

ImagePlan MainWindow::WriteInBackground(const std::string& path, const DeviceSettings& settings) {
  struct Showing {
    MainWindow& window;
    explicit Showing(MainWindow& window) : window(window) { window.ShowWriting(true); }
    ~Showing() { window.ShowWriting(false); }
  } showing(*this);
  // The dialog's picture goes, and Cancel shows, before the work starts.
  window_->PaintNow();

  std::optional<ImagePlan> plan;
  std::exception_ptr error;
  bool finished = false;
  if (!writeWork_) writeWork_ = std::make_unique<BackgroundWork>(platform_);
  // The job reads the settings and the image list, which stay as they are: the window's events
  // are held until it has finished.
  writeWork_->Start(
      [&](const BackgroundWork::Job& job) {
        SinkFromWorker progress(job, *this, writeStopAsked_);
        try {
          plan = WriteShowingNotices(path, settings, progress);
        } catch (...) {
          error = std::current_exception();
        }
      },
      [&finished] { finished = true; });
  while (!finished) platform_.WaitForEvents();
  if (error) std::rethrow_exception(error);
  return std::move(*plan);
}

ImagePlan MainWindow::WriteShowingNotices(const std::string& path, const DeviceSettings& settings,
                                          SinkFromWorker& progress) {
  const auto show = [&](const WriteNotice& notice) {
    progress.WaitUntilShown([this, text = notice.text] { ShowMessage(text); });
  };
  ImageFilesWrite write(path);
  if (const std::optional<WriteNotice> leftovers = write.LeftoversNotice()) show(*leftovers);
  const ImageRequest request{path, settings, imageList_, progress};
  ImagePlan plan = PlanImage(request);
  for (const WriteNotice& notice : plan.notices) {
    // Asked about before the write began: the user chose to write without it.
    if (notice.kind == WriteNotice::Kind::missingBootFile && firmware_->MissingBootCodeAccepted())
      continue;
    show(notice);
  }
  write.Write(request, plan, clock_);
  return plan;
}

void MainWindow::ShowWriting(bool writing) {
  writing_ = writing;
  writeStopAsked_ = false;
  writeImageButton->SetText(writing ? kCancelText : kWriteText);
  cancelWriteItem->SetVisible(writing);
}

void MainWindow::CancelWriteClick() {
  if (writing_) writeStopAsked_ = true;
}

}  // namespace imagegen::ui
