// File > "Add and Convert Audio...": sound files of any common kind made into the player's Ogg
// Vorbis songs in the background, at a quality chosen or at the highest that fits the device,
// and added to the image list in the order chosen once every one is whole: a song made from the
// file of a marked line takes that line's place.
#include <algorithm>
#include <set>

#include "audio/conversion_run.h"
#include "audio/parallel_jobs.h"
#include "audio/song_batch.h"
#include "model/device_room.h"
#include "model/directory_listing.h"
#include "model/errors.h"
#include "model/path_text.h"
#include "model/source_file.h"
#include "model/user_settings.h"
#include "os/directory.h"
#include "os/paths.h"
#include "ui/convert_progress.h"
#include "ui/converted_songs_placing.h"
#include "ui/main_window.h"

namespace imagegen::ui {

namespace {

constexpr char kConvertFolderSetting[] = "convert-folder";
constexpr char kSoundFilter[] = "Sound Files|*.wav;*.aif;*.aiff;*.flac;*.mp3;*.ogg;*.oga;*.opus";

// The parts of the bar for the fit: the encodes of the whole list it makes at most, the bar's
// share for each; an encode past them stays in the last part.
constexpr int kFitEncodes = 3;

// The folder that holds path; empty for a root, or for a name with no folder before it.
std::string ParentFolder(const std::string& path) {
  const size_t root = os::PathRootLength(path);
  size_t end = path.size();
  while (end > root && os::IsFolderSeparator(path[end - 1])) --end;  // "a/b/" is "a/b"
  if (end <= root) return {};
  while (end > root && !os::IsFolderSeparator(path[end - 1])) --end;  // the last name
  while (end > root && os::IsFolderSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

}  // namespace

// What one conversion works on: made on the UI thread, then the job's alone until it ends.
struct ConversionRun {
  std::vector<audio::SongJob> songs;
  ConvertChoices choices;
  // The inputs that marked lines of the image list hold: their songs take those lines' places.
  std::set<std::string> fromLines;
  bool replace = false;
  audio::FitRoom room;
  audio::ConversionOutcome outcome;
};

namespace {

// The conversion's work, on its own thread: it reads and writes run alone, and tells the window
// how far it is through progress (a text and the share done).
void ConvertInBackground(ConversionRun& run, const std::atomic<bool>& stop,
                         const std::function<void(std::string, double)>& progress) {
  const ConvertChoices& choices = run.choices;
  ConvertProgressShare share(choices.fitToDevice ? kFitEncodes : 1);
  audio::ConversionWatch watch;
  watch.tick = [&](double quality, const audio::BatchProgress& batch) {
    const double done = share.Done(quality, batch);
    progress((choices.fitToDevice ? "Trying quality " + audio::QualityText(quality)
                                  : std::string("Converting")) +
                 ": " + std::to_string(batch.finished) + " of " + std::to_string(batch.count) +
                 " files done",
             done);
  };
  run.outcome = audio::RunConversion(
      run.songs,
      {choices.settings, choices.quality, choices.fitToDevice, audio::CoreCount(), run.replace},
      run.room, stop, watch);
}

}  // namespace

ConvertDialog& MainWindow::OpenConvertDialog() {
  if (!convertDialog_) {
    convertDialog_ = std::make_unique<ConvertDialog>(platform_);
    ConvertDialog& dialog = *convertDialog_;
    dialog.ShowFolder(RememberedLine(kConvertFolderSetting));
    dialog.addFilesButton->OnClick = Handler(&MainWindow::ConvertAddFilesClick);
    dialog.addFolderButton->OnClick = Handler(&MainWindow::ConvertAddFolderClick);
    dialog.removeSongsButton->OnClick = [&dialog] { dialog.RemoveSelectedInputs(); };
    dialog.clearSongsButton->OnClick = Handler(&MainWindow::ConvertClearClick);
    dialog.chooseFolderButton->OnClick = Handler(&MainWindow::ConvertChooseFolderClick);
    dialog.convertButton->OnClick = Handler(&MainWindow::StartConvertClick);
    dialog.cancelButton->OnClick = Handler(&MainWindow::CancelConvertClick);
    dialog.closeButton->OnClick = Handler(&MainWindow::CloseConvertClick);
  }
  // Opened anew it starts empty, not with the files of its last run; shown already, it comes to
  // the front as it is.
  if (!convertDialog_->PlatformWindow().Visible() && !Converting()) convertDialog_->ClearInputs();
  convertDialog_->PlatformWindow().Show();
  return *convertDialog_;
}

void MainWindow::AddAndConvertAudioClick() { OpenConvertDialog(); }

void MainWindow::ConvertTheseFiles(const std::vector<std::string>& paths) {
  ConvertDialog& dialog = OpenConvertDialog();
  if (Converting()) return;
  std::vector<std::string> fresh;  // each file once
  for (const std::string& path : paths)
    if (std::find(dialog.Inputs().begin(), dialog.Inputs().end(), path) == dialog.Inputs().end() &&
        std::find(fresh.begin(), fresh.end(), path) == fresh.end())
      fresh.push_back(path);
  dialog.AddInputs(fresh);
}

void MainWindow::ConvertMarkedClick() {
  // Files of an opened image are not on the disk to be converted: only added files are offered.
  const auto markedFiles = [this](const std::vector<int>& rows) {
    std::vector<std::string> paths;
    for (int row : rows) {
      if (row < imageList_.count() && !imageList_.entry(row).inImage() &&
          ImageListLineNote(row).marked)
        paths.emplace_back(imageList_.entry(row).path);
    }
    return paths;
  };
  std::vector<std::string> paths = markedFiles(imageListBox->SelectedRows());
  if (paths.empty()) {
    std::vector<int> all(size_t(imageList_.count()));
    for (int row = 0; row < imageList_.count(); ++row) all[size_t(row)] = row;
    paths = markedFiles(all);
  }
  if (paths.empty())
    throw UserError(
        "No line of the image list is marked as a file the player will not play; Add and "
        "Convert Audio... in the File menu converts any sound file");
  ConvertTheseFiles(paths);
}

void MainWindow::ConvertAddFilesClick() {
  convertDialog_->AddInputs(dialogs_.AskOpenPaths(kSoundFilter));
}

void MainWindow::ConvertAddFolderClick() {
  const std::optional<std::string> folder =
      dialogs_.AskFolder("Folder of Sound Files", platform_.CurrentDirectory());
  if (!folder) return;
  std::vector<std::string> paths;
  for (const std::string& name : ListImageFiles(*folder))
    paths.push_back(os::JoinPath(*folder, name));
  convertDialog_->AddInputs(paths);
}

void MainWindow::ConvertClearClick() { convertDialog_->ClearInputs(); }

void MainWindow::ConvertChooseFolderClick() {
  const std::optional<std::string> folder =
      dialogs_.AskFolder("Folder for the Songs", convertDialog_->Choices().folder);
  if (folder) convertDialog_->ShowFolder(*folder);
}

void MainWindow::StartConvertClick() {
  auto run = std::make_shared<ConversionRun>();
  run->choices = convertDialog_->Choices();
  const ConvertChoices& choices = run->choices;
  if (choices.inputs.empty())
    throw UserError("No sound files are chosen; add them with Add Files... or Add Folder...");
  if (!MakeOutputFolder(choices.folder)) return;
  const std::string clash = audio::NameSongs(run->songs, choices.inputs, choices.folder);
  if (!clash.empty()) throw UserError(clash);
  int existing = 0;
  std::string existingPath;
  for (audio::SongJob& song : run->songs) {
    const std::string refusal = audio::OutputRefusal(song, true, {});
    if (!refusal.empty()) throw UserError(refusal);
    if (!audio::OutputRefusal(song, false, {}).empty()) {
      ++existing;
      existingPath = song.output;
    }
  }
  const std::string question =
      existing == 1 ? platform_.ShownPath(existingPath) + " exists already. Replace it?"
                    : std::to_string(existing) + " of the songs exist already in " +
                          platform_.ShownPath(choices.folder) + ". Replace them?";
  if (existing > 0 && !dialogs_.AskYesNo(platform_.Title(), question)) return;
  run->replace = existing > 0;
  try {
    RememberLine(kConvertFolderSetting, choices.folder, {});
  } catch (const FileError&) {
    // Not kept for the next start (no settings folder, or it cannot be written): the dialog
    // still holds it while the program runs, and the conversion does not depend on it.
  }
  // The fit measures the room the image list leaves once the lines the songs replace are gone;
  // the other songs go after its files.
  std::vector<int> replaced;
  for (const LineReplacement& line : LinesConverted(choices.inputs, {})) {
    replaced.push_back(line.row);
    run->fromLines.insert(std::string(imageList_.entry(line.row).path));
  }
  int listed = 0;
  run->room =
      audio::RoomAfter(LayoutWithout(imageList_, replaced, CurrentSettings(), listed), listed);

  if (!convertWork_) convertWork_ = std::make_unique<BackgroundWork>(platform_);
  convertDialog_->ShowRunning(true);
  ConvertProgress("Converting...", 0);
  convertWork_->Start(
      [this, run](const BackgroundWork::Job& job) {
        ConvertInBackground(*run, job.StopAsked(), [this, &job](std::string text, double done) {
          job.Report([this, text, done] { ConvertProgress(text, done); });
        });
      },
      [this, run] { runner_.Run([&] { ConvertFinished(*run); }); });
}

std::vector<LineReplacement> MainWindow::LinesConverted(
    const std::vector<std::string>& inputs, const std::map<std::string, std::string>& songOf) {
  const std::set<std::string> wanted(inputs.begin(), inputs.end());
  std::vector<LineReplacement> lines;
  for (int row = 0; row < imageList_.count(); ++row) {
    const ImageEntry& entry = imageList_.entry(row);
    const std::string path(entry.path);
    if (entry.inImage() || !wanted.count(path) || !ImageListLineNote(row).marked) continue;
    const auto song = songOf.find(path);
    lines.push_back({row, song == songOf.end() ? std::string() : song->second});
  }
  return lines;
}

bool MainWindow::MakeOutputFolder(const std::string& folder) {
  if (folder.empty())
    throw UserError(
        "No output folder is given for the songs; type it, or choose it with the \"...\" button");
  const FileKind kind = KindOfFile(folder);
  if (kind == FileKind::directory) return true;
  const std::string shown = platform_.ShownPath(folder);
  if (kind != FileKind::missing)
    throw UserError(shown + " is not a folder; choose another output folder for the songs");
  if (!dialogs_.AskYesNo(platform_.Title(),
                         "The output folder " + shown + " does not exist. Make it?"))
    return false;
  // The folders missing on the way are made too, the outermost first.
  std::vector<std::string> missing;
  for (std::string path = folder; !path.empty() && KindOfFile(path) == FileKind::missing;
       path = ParentFolder(path))
    missing.push_back(path);
  for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
    if (const std::error_code error = os::CreateFolder(*path)) throw FileError(error, *path);
  }
  return true;
}

void MainWindow::CancelConvertClick() {
  if (convertWork_) convertWork_->Stop();
  ConvertProgress("Cancelling...", 0);
}

void MainWindow::CloseConvertClick() { convertDialog_->PlatformWindow().Close(); }

void MainWindow::ConvertProgress(const std::string& text, double fraction) {
  convertDialog_->ShowProgress(text, fraction);
}

void MainWindow::ConvertFinished(const ConversionRun& run) {
  convertDialog_->ShowRunning(false);
  const std::string folder = platform_.ShownPath(run.choices.folder);
  const audio::ConversionOutcome& outcome = run.outcome;
  if (outcome.stopped) {
    ConvertProgress(outcome.written == 0 ? "Cancelled: no song was written or added to the image."
                                         : "Cancelled: " + std::to_string(outcome.written) +
                                               " songs were written to " + folder +
                                               " and none was added to the image.",
                    0);
    return;
  }
  if (!outcome.fitted) {
    ConvertProgress("", 0);
    throw UserError("The songs " + audio::NoFitReason(outcome.fit.result));
  }
  std::string failures;
  int failed = 0, added = 0;
  for (const audio::SongJob& song : run.songs) {
    if (!song.error.empty()) {
      failures += "\r" + song.error;
      ++failed;
    }
  }
  // A song takes the places of the marked lines of its input, found again now since the list
  // may have changed while the work ran. The others are added in the order chosen, a song the
  // image cannot take ending the adding, as Add All ends; a song converted again into the file
  // of a listed line is asked about, as adding asks.
  std::vector<std::string> inputs;
  std::vector<std::string> appended;
  std::map<std::string, std::string> songOf;
  for (const audio::SongJob& song : run.songs) {
    if (!song.error.empty()) continue;
    if (run.fromLines.count(song.input)) {
      inputs.push_back(song.input);
      songOf[song.input] = song.output;
    } else {
      appended.push_back(song.output);
    }
  }
  const std::vector<LineReplacement> replacements = LinesConverted(inputs, songOf);
  appended = NamesToAdd("", appended);
  if (!replacements.empty() || !appended.empty()) KeepForUndo();
  const PlacedSongs placed =
      PlaceConvertedSongs(imageList_, layout_, CurrentSettings(), replacements, appended);
  ShowLayout();
  if (!replacements.empty() || !appended.empty()) browser_->ClearFileInformation();
  added = int(placed.rows.size());
  const std::string refusal = placed.refusal;
  ImageListChanged(placed.rows);
  std::string done = "Added " + std::to_string(added) + (added == 1 ? " song" : " songs");
  if (run.choices.fitToDevice)
    done += " at quality " + audio::QualityText(audio::QualityOfStep(outcome.fit.result.step)) +
            ", the highest that fits";
  done += " from " + folder;
  const size_t inPlace = placed.rows.empty() ? 0 : replacements.size();
  if (inPlace > 0)
    done += "; " + std::to_string(inPlace) +
            (inPlace == 1 ? " took the place of its line" : " took the places of their lines");
  ConvertProgress(done + ".", 1);
  if (failed > 0)
    dialogs_.ShowError(platform_.Title(), std::to_string(failed) + " of " +
                                              std::to_string(run.songs.size()) +
                                              " files were not converted:" + failures);
  // Songs cut short where their input stopped playing are on the list; each says where.
  std::string cuts;
  int cut = 0;
  for (const audio::SongJob& song : run.songs) {
    if (!song.error.empty() || song.warning.empty()) continue;
    cuts += "\r" + song.warning;
    ++cut;
  }
  if (cut > 0)
    dialogs_.ShowMessage(platform_.Title(),
                         std::to_string(cut) + " of " + std::to_string(run.songs.size()) +
                             " files were converted only as far as they play:" + cuts);
  if (!refusal.empty()) ShowMessage(refusal);
}

}  // namespace imagegen::ui
