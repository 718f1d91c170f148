/*
 * Carries out detecting, reading and burning a flash chip for the two windows, and words how each
 * piece of work ended. A click fills a ChipRun with what the window holds, Start hands it to a
 * background job, and the job writes its results into the same ChipRun. When the job is over,
 * Finished reads them, updates the windows and, for a burn or read, the status line. Both windows
 * share one programmer and one background worker, so both are locked while either works. Handlers
 * report a problem by throwing UserError, which the runner around them turns into an error box.
 */
#include "ui/burn_room.h"

#include "burn/image_for_burning.h"
#include "model/errors.h"
#include "model/progress_sink.h"
#include "model/source_file.h"
#include "model/user_settings.h"
#include "ui/progress_texts.h"
#include "ui/remembered_folders.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

// The programmer most of the program's users have.
constexpr char kFirstProgrammer[] = "ch341a_spi";
constexpr char kProgramFilter[] = "Programs|*.exe";

// Whole mebibytes are shown as MiB and the rest as KiB rounded down: 16777216 gives "16 MiB",
// 1572864 gives "1536 KiB" and 524288 gives "512 KiB".
std::string SizeText(int64_t bytes) {
  return bytes >= (1 << 20) && bytes % (1 << 20) == 0 ? std::to_string(bytes >> 20) + " MiB"
                                                      : std::to_string(bytes >> 10) + " KiB";
}

// For a fault put in the middle of a longer message that adds its own full stop: "bad header."
// becomes "bad header", so the stop is not doubled. At most one is removed.
std::string WithoutFinalStop(std::string sentence) {
  if (!sentence.empty() && sentence.back() == '.') sentence.pop_back();
  return sentence;
}

}  // namespace

// One piece of work on the programmer: made on the UI thread, then the job's alone until it
// ends.
struct ChipRun {
  struct Request {
    ChipTask task = ChipTask::burn;
    bool detectOnly = false;
    std::string flashromPath;
    std::string programmer;
    std::string chipName;  // empty: the one chip found
    std::string path;      // the image to burn, or the new file to read the chip into
    bool allowLargerChip = false;
  } request;
  // How it ended.
  burn::BurnProblem problem;
  // Also read when a burn ends with chipLarger, to tell the user which chip it was.
  burn::Chip chip;
  std::vector<burn::Chip> candidates;
  // Set by the image check alone, so it stays 0 for a detection or a read.
  int64_t deviceBytes = 0;  // the device the image was made for
  std::string summary;      // the closing line of a burn or read that succeeded
};

namespace {

// The burn window's words for a phase of its work: the programmer's as the core names them; any
// other phase is the image's check before it is burned.
const char* BurnPhaseText(ProgressPhase phase) {
  const char* chip = burn::ChipPhaseText(phase);
  return chip ? chip : "Checking the image";
}

// What the job shows of its work: each phase's progress as the bar fills by a thousandth, and
// the chip once it is found, posted to the window; the user's Cancel as the stop.
class JobProgress : public ProgressSink {
 public:
  JobProgress(const BackgroundWork::Job& job, BurnDialog& dialog) : job_(job), dialog_(dialog) {}
  void Progress(ProgressPhase phase, int64_t done, int64_t total) override {
    Post(BurnPhaseText(phase), done, total);
  }
  bool StopAsked() override { return job_.StopAsked(); }
  // For the request: posts the chip found to the window, before anything is written to it.
  burn::ChipFound ChipFound() const {
    // The function outlives this call, so it refers to the job and the dialog themselves and not
    // to this object. The inner one runs later on the UI thread and therefore carries its own copy
    // of the chip.
    return [&job = job_, &dialog = dialog_](const burn::Chip& chip) {
      job.Report([&dialog, chip] { dialog.ShowChip(chip); });
    };
  }

 private:
  void Post(const std::string& step, int64_t done, int64_t total) {
    const int filled = FilledThousandths(done, total);
    // Reports that would change neither the step nor the bar are dropped, so the UI thread is not
    // flooded. For 16 MiB a thousandth is about 16 KiB, which means some thousand posts for a
    // phase, however often progress is reported.
    if (step == shownStep_ && filled == shownFilled_) return;
    shownStep_ = step;
    shownFilled_ = filled;
    // With 1048576 of 16777216 bytes done the text reads "1024 of 16384 KiB" after the step. An
    // unknown total, given as 0, leaves just the step and dots.
    const std::string text = total > 0 ? step + ": " + std::to_string(done >> 10) + " of " +
                                             std::to_string(total >> 10) + " KiB"
                                       : step + "...";
    job_.Report([&dialog = dialog_, text, done, total] { dialog.ShowProgress(text, done, total); });
  }

  const BackgroundWork::Job& job_;
  BurnDialog& dialog_;
  std::string shownStep_;
  int shownFilled_ = -1;
};

// The image checked as verify checks it: one that is not sound never reaches the programmer.
bool ImageMayBeBurned(ChipRun& run, ProgressSink& progress) {
  const std::string& path = run.request.path;
  std::string fault;
  try {
    const burn::ImageForBurning image = burn::CheckImageForBurning(path, progress);
    fault = image.fault;
    // Burn needs this size later, and Finished compares it with the chip's, so a burn cannot skip
    // this check.
    run.deviceBytes = image.deviceBytes;
  } catch (const FileError& error) {
    // Caught ahead of the broader handler, so that a file error is reported in its own words and
    // not as an unsound image.
    run.problem = {burn::BurnFailure::fileFailed, error.what()};
    return false;
  } catch (const std::exception& error) {
    fault = error.what();
  }
  if (fault.empty()) return true;
  run.problem = {burn::BurnFailure::imageUnsound, "The image " + path +
                                                      " is not sound: " + WithoutFinalStop(fault) +
                                                      ". Nothing was sent to the programmer."};
  return false;
}

// The run's work, on its own thread.
void RunOnProgrammer(ChipRun& run, ChipProgrammer& programmer, JobProgress& progress) {
  const ChipRun::Request& request = run.request;
  // A detection started from the burn window also has the task burn, but carries no path, so it
  // must not reach the image check.
  const bool burning = request.task == ChipTask::burn && !request.detectOnly;
  // Comes before the search for flashrom: an unsound image ends the run without the programmer
  // being involved at all.
  if (burning && !ImageMayBeBurned(run, progress)) return;
  run.problem = programmer.FindFlashrom(request.flashromPath);
  if (!run.problem.ok()) return;
  if (request.detectOnly) {
    const burn::Detection detection = programmer.Detect(request.programmer, progress);
    run.problem = detection.problem;
    run.chip = detection.chip;
    run.candidates = detection.candidates;
  } else if (burning) {
    const burn::BurnResult result =
        programmer.Burn({request.path, run.deviceBytes, request.programmer, request.chipName,
                         request.allowLargerChip, progress.ChipFound()},
                        progress);
    run.problem = result.problem;
    run.chip = result.chip;
    run.candidates = result.candidates;
    // The closing line is taken from a success only; after a failure summary stays empty and
    // Finished uses the problem's message.
    if (result.problem.ok()) run.summary = result.Summary();
  } else {
    const burn::ReadResult result = programmer.ReadChip(
        {request.path, request.programmer, request.chipName, progress.ChipFound()}, progress);
    run.problem = result.problem;
    run.chip = result.chip;
    run.candidates = result.candidates;
    if (result.problem.ok()) run.summary = result.Summary();
  }
}

}  // namespace

BurnRoom::BurnRoom(Platform& platform, Dialogs& dialogs,
                   std::function<void(const std::string&)> showResult)
    : platform_(platform),
      dialogs_(dialogs),
      showResult_(std::move(showResult)),
      runner_([this](const std::string& text) { dialogs_.ShowError(platform_.Title(), text); }),
      programmer_(MakeFlashromProgrammer()),
      imageDialog_{"", kOpenFilter},
      readDialogFile_{"", kOpenFilter},
      flashromDialog_{"", kProgramFilter} {}

BurnRoom::~BurnRoom() = default;

void BurnRoom::BurnToSpiFlashClick() {
  BurnDialog& dialog = Open(ChipTask::burn);
  // Each written image is offered once, so a path the user enters afterwards is not overwritten
  // the next time the window opens. While work runs the field is left alone and the flag stays
  // false, so the image is offered at a later opening.
  if (!writtenImageShown_ && !Running()) {
    dialog.ShowFile(writtenImage_);
    writtenImageShown_ = true;
  }
}

void BurnRoom::ReadSpiFlashToFileClick() { Open(ChipTask::read); }

void BurnRoom::ImageWritten(const std::string& path) {
  writtenImage_ = path;
  writtenImageShown_ = false;
}

void BurnRoom::UseProgrammer(std::unique_ptr<ChipProgrammer> programmer) {
  // A running job holds a plain reference to the programmer, and replacing it would destroy the
  // object under the job.
  if (Running()) throw std::logic_error("the programmer is in use");
  programmer_ = std::move(programmer);
}

std::function<void()> BurnRoom::Handler(void (BurnRoom::*handler)(BurnDialog&),
                                        BurnDialog& dialog) {
  // The function keeps a reference to the dialog. That holds because the room makes each dialog
  // once and does not replace it before its own end.
  return [this, handler, &dialog] { runner_.Run([&] { (this->*handler)(dialog); }); };
}

BurnDialog& BurnRoom::Open(ChipTask task) {
  // A reference to the member itself, so that the window made below is stored in the room.
  std::unique_ptr<BurnDialog>& made = task == ChipTask::burn ? burnDialog_ : readDialog_;
  if (!made) {
    made = std::make_unique<BurnDialog>(platform_, task);
    BurnDialog& dialog = *made;
    const std::string programmer = RememberedValue(kProgrammerSetting);
    dialog.ShowProgrammer(programmer.empty() ? kFirstProgrammer : programmer);
    dialog.ShowFlashromPath(RememberedValue(kFlashromSetting));
    // Start locks only the windows that exist at that moment. One first opened while the other
    // works has to take up the running state here.
    dialog.ShowRunning(Running());
    dialog.detectButton->OnClick = Handler(&BurnRoom::DetectClick, dialog);
    dialog.startButton->OnClick = Handler(&BurnRoom::StartClick, dialog);
    dialog.cancelButton->OnClick = Handler(&BurnRoom::CancelClick, dialog);
    dialog.chooseFileButton->OnClick = Handler(&BurnRoom::ChooseFileClick, dialog);
    if (dialog.chooseFlashromButton)
      dialog.chooseFlashromButton->OnClick = Handler(&BurnRoom::ChooseFlashromClick, dialog);
    dialog.closeButton->OnClick = [&dialog] { dialog.PlatformWindow().Close(); };
  }
  made->PlatformWindow().Show();
  return *made;
}

void BurnRoom::DetectClick(BurnDialog& dialog) {
  auto run = std::make_shared<ChipRun>();
  run->request.task = dialog.Task();
  // A detection needs no file, so the path stays empty and the checks of StartClick do not apply.
  run->request.detectOnly = true;
  Start(dialog, run);
}

void BurnRoom::StartClick(BurnDialog& dialog) {
  const bool burning = dialog.Task() == ChipTask::burn;
  auto run = std::make_shared<ChipRun>();
  ChipRun::Request& request = run->request;
  request.task = dialog.Task();
  request.path = dialog.FilePath();
  // Empty unless the user picked one of several definitions.
  request.chipName = dialog.ChosenChip();
  const std::string shown = platform_.ShownPath(request.path);
  if (request.path.empty())
    throw UserError(burning ? "No image is chosen: write one, or choose it with the button "
                              "beside Image"
                            : "No file is given to read the chip into: choose a new one with the "
                              "button beside Save to");
  if (!burning && KindOfFile(request.path) != FileKind::missing)
    throw UserError(shown +
                    " is there already: give the name of a new file; reading a chip "
                    "never replaces one");
  // Like the checks above, this throws before Start, so the windows are still idle and the user
  // can correct the input at once.
  if (dialog.ChipToChoose())
    throw UserError(
        "Several chip definitions match the chip on the programmer: choose the one "
        "printed on the chip under Definition");
  Start(dialog, run);
}

void BurnRoom::Start(BurnDialog& dialog, std::shared_ptr<ChipRun> run) {
  ChipRun::Request& request = run->request;
  // Read from the window on every start, including the repeat after the question about a larger
  // chip, where these two replace the values copied from the first run.
  request.programmer = dialog.Programmer();
  request.flashromPath = dialog.FlashromPath();
  if (request.programmer.empty())
    throw UserError(
        "No programmer is given: type flashrom's name for it, as ch341a_spi for a "
        "CH341A");
  // Kept for the next start; the work does not depend on it.
  RememberValues(kProgrammerSetting, {request.programmer});
  // An empty field is stored as no value at all, not as one blank value.
  if (kAsksWhereFlashromIs)
    RememberValues(kFlashromSetting, request.flashromPath.empty()
                                         ? std::vector<std::string>{}
                                         : std::vector<std::string>{request.flashromPath});

  if (!work_) work_ = std::make_unique<BackgroundWork>(platform_);
  // Both windows are locked, since they share the programmer and the worker.
  for (BurnDialog* each : {burnDialog_.get(), readDialog_.get()})
    if (each) each->ShowRunning(true);
  dialog.ShowProgress(request.detectOnly ? "Detecting..." : "Starting...", 0, 0);
  // The first function runs on the job's thread, the second once the job is over. Both hold the
  // shared run, which keeps it alive from one to the other; the job alone touches it until then.
  // Finished may throw, so it goes through runner_ like a click.
  work_->Start(
      [run, &programmer = *programmer_, &dialog](const BackgroundWork::Job& job) {
        JobProgress progress(job, dialog);
        RunOnProgrammer(*run, programmer, progress);
      },
      [this, run, &dialog] { runner_.Run([&] { Finished(dialog, run); }); });
}

void BurnRoom::CancelClick(BurnDialog& dialog) {
  // The work may have ended just before the click was handled; then there is nothing to stop, and
  // the outcome on show must not be overwritten.
  if (!Running()) return;
  // This only asks for the stop. The windows stay locked until the run ends and Finished words the
  // result, which can still be a success if the work was done first.
  work_->Stop();
  dialog.ShowProgress("Cancelling...", 0, 0);
}

void BurnRoom::ChooseFileClick(BurnDialog& dialog) {
  if (dialog.Task() == ChipTask::burn) {
    imageDialog_.fileName = dialog.FilePath();
    if (AskInRememberedFolder(imageDialog_, dialogs_, kImageFolderSetting))
      dialog.ShowFile(imageDialog_.fileName);
    return;
  }
  readDialogFile_.fileName = dialog.FilePath();
  if (!AskInRememberedFolder(readDialogFile_, dialogs_, kImageFolderSetting)) return;
  dialog.ShowFile(readDialogFile_.fileName);
  // The name is already in the field when this throws, so the user can edit it there. StartClick
  // tests again, because a name may also be typed by hand or the file may appear in between.
  if (KindOfFile(readDialogFile_.fileName) != FileKind::missing)
    throw UserError(platform_.ShownPath(readDialogFile_.fileName) +
                    " is there already: give the name of a new file; reading a chip never "
                    "replaces one");
}

void BurnRoom::ChooseFlashromClick(BurnDialog& dialog) {
  flashromDialog_.fileName = dialog.FlashromPath();
  if (flashromDialog_.Ask(dialogs_)) dialog.ShowFlashromPath(flashromDialog_.fileName);
}

void BurnRoom::Finished(BurnDialog& dialog, std::shared_ptr<ChipRun> run) {
  // Must come first: ShowCandidates reads the unlocked state, the question about a larger chip may
  // start new work that locks the windows again, and the paths that throw would otherwise leave
  // them locked.
  for (BurnDialog* each : {burnDialog_.get(), readDialog_.get()})
    if (each) each->ShowRunning(false);
  const burn::BurnProblem& problem = run->problem;
  const bool ambiguous = problem.failure == burn::BurnFailure::chipAmbiguous;
  // Done before the paths part, so a burn or read that meets several definitions fills the list
  // just as a detection does.
  if (ambiguous) dialog.ShowCandidates(run->candidates);
  if (run->request.detectOnly) return DetectFinished(dialog, *run);
  const bool burning = run->request.task == ChipTask::burn;
  // Not yet an ending: either the user declines or a second run reports its own result, so no
  // outcome or status line is set here.
  if (burning && problem.failure == burn::BurnFailure::chipLarger)
    return AskAboutLargerChip(dialog, *run);

  const std::string into = platform_.ShownPath(run->request.path);
  const bool stopped = problem.failure == burn::BurnFailure::stopped;
  std::string outcome;
  if (problem.ok()) {
    outcome = burning ? run->summary : run->summary + " into " + into;
    // For a 16 MiB chip and an image made for 8 MiB this adds "; the volume uses the first 8 MiB".
    // It is reached only after the user agreed to the larger chip.
    if (burning && run->chip.bytes > run->deviceBytes)
      outcome += "; the volume uses the first " + SizeText(run->deviceBytes);
  } else if (stopped) {
    // Once the chip has been touched, saying that nothing was written would be false, so the
    // problem's own message is shown.
    outcome = !burning              ? "Read cancelled: " + into + " was not written."
              : problem.chipTouched ? problem.message
                                    : "Burn cancelled: nothing was written to the chip.";
  } else if (ambiguous) {
    outcome = std::string(
                  "Several chip definitions match the chip on the programmer: choose the "
                  "one printed on the chip under Definition, then ") +
              (burning ? "burn" : "read") + " again.";
  } else {
    outcome = problem.message;
  }
  dialog.ShowOutcome(outcome);
  // A cancelled run is the user's wish, so it gets neither the "Not burned: " prefix nor an error
  // box.
  const bool failed = !problem.ok() && !stopped;
  showResult_(failed ? (burning ? "Not burned: " : "Not read: ") + outcome : outcome);
  // Thrown last, since nothing after it would run: the window and the status line already show the
  // outcome when the error box appears.
  if (failed) throw UserError(outcome);
}

void BurnRoom::DetectFinished(BurnDialog& dialog, const ChipRun& run) {
  if (run.problem.ok()) {
    // Detection reports in its window alone; the status line is left as it was.
    dialog.ShowChip(run.chip);
    dialog.ShowOutcome("Found " + burn::ChipText(run.chip) + ".");
  } else if (run.problem.failure == burn::BurnFailure::chipAmbiguous) {
    // Finished has already put the candidates in the list, so only the text is needed.
    dialog.ShowOutcome("Several chip definitions match: choose the one printed on the chip.");
  } else if (run.problem.failure == burn::BurnFailure::stopped) {
    dialog.ShowOutcome("Detection cancelled.");
  } else {
    // Only a real failure clears the chip. After a cancelled detection the one shown before stays.
    dialog.ShowNoChip("None found");
    dialog.ShowOutcome(run.problem.message);
    throw UserError(run.problem.message);
  }
}

// The command line burns a larger chip only when told to; the window asks, and burns anew.
void BurnRoom::AskAboutLargerChip(BurnDialog& dialog, const ChipRun& run) {
  const std::string device = SizeText(run.deviceBytes);
  if (!dialogs_.AskYesNo(platform_.Title(),
                         "The chip (" + burn::ChipText(run.chip) +
                             ") is larger than the device the image was made for (" + device +
                             "). The volume will use only the first " + device +
                             "; the rest of the chip stays erased.\rBurn the image anyway?")) {
    dialog.ShowOutcome("Not burned: the chip is larger than the device the image was made for.");
    return;
  }
  auto again = std::make_shared<ChipRun>();
  // Only the request is copied, so the new run starts with empty results. It checks the image
  // again, which also sets its deviceBytes anew.
  again->request = run.request;
  again->request.allowLargerChip = true;
  // The first run has ended by now, so the worker is free for the second, and Start locks the
  // windows again.
  Start(dialog, again);
}

}  // namespace imagegen::ui
