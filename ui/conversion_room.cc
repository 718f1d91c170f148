#include "ui/conversion_room.h"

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

ConversionRoom::ConversionRoom(const WindowServices& services, Neighbours& neighbours)
    : services_(services), neighbours_(neighbours) {}

ConversionRoom::~ConversionRoom() = default;

ConvertDialog& ConversionRoom::OpenDialog() {
  if (!dialog_) {
    dialog_ = std::make_unique<ConvertDialog>(services_.platform);
    ConvertDialog& dialog = *dialog_;
    dialog.ShowFolder(RememberedLine(kConvertFolderSetting));
    dialog.addFilesButton->OnClick = services_.Handler(*this, &ConversionRoom::AddFilesClick);
    dialog.addFolderButton->OnClick = services_.Handler(*this, &ConversionRoom::AddFolderClick);
    dialog.removeSongsButton->OnClick = [&dialog] { dialog.RemoveSelectedInputs(); };
    dialog.clearSongsButton->OnClick = services_.Handler(*this, &ConversionRoom::ClearClick);
    dialog.chooseFolderButton->OnClick =
        services_.Handler(*this, &ConversionRoom::ChooseFolderClick);
    dialog.convertButton->OnClick = services_.Handler(*this, &ConversionRoom::StartClick);
    dialog.cancelButton->OnClick = services_.Handler(*this, &ConversionRoom::CancelClick);
    dialog.closeButton->OnClick = services_.Handler(*this, &ConversionRoom::CloseClick);
  }
  // Opened anew it starts empty, not with the files of its last run; shown already, it comes to
  // the front as it is.
  if (!dialog_->PlatformWindow().Visible() && !Converting()) dialog_->ClearInputs();
  dialog_->PlatformWindow().Show();
  return *dialog_;
}

void ConversionRoom::AddAndConvertAudioClick() { OpenDialog(); }

void ConversionRoom::ConvertTheseFiles(const std::vector<std::string>& paths) {
  ConvertDialog& dialog = OpenDialog();
  if (Converting()) return;
  std::vector<std::string> fresh;  // each file once
  for (const std::string& path : paths)
    if (std::find(dialog.Inputs().begin(), dialog.Inputs().end(), path) == dialog.Inputs().end() &&
        std::find(fresh.begin(), fresh.end(), path) == fresh.end())
      fresh.push_back(path);
  dialog.AddInputs(fresh);
}

void ConversionRoom::ConvertMarkedClick() {
  // Files of an opened image are not on the disk to be converted: only added files are offered.
  const ImageList& list = neighbours_.List();
  const auto markedFiles = [&](const std::vector<int>& rows) {
    std::vector<std::string> paths;
    for (int row : rows) {
      if (row < list.count() && !list.entry(row).inImage() && neighbours_.LineMarked(row))
        paths.emplace_back(list.entry(row).path);
    }
    return paths;
  };
  std::vector<std::string> paths = markedFiles(neighbours_.ChosenLines());
  if (paths.empty()) {
    std::vector<int> all(size_t(list.count()));
    for (int row = 0; row < list.count(); ++row) all[size_t(row)] = row;
    paths = markedFiles(all);
  }
  if (paths.empty())
    throw UserError(
        "No line of the image list is marked as a file the player will not play; Add and "
        "Convert Audio... in the File menu converts any sound file");
  ConvertTheseFiles(paths);
}

void ConversionRoom::AddFilesClick() {
  dialog_->AddInputs(services_.dialogs.AskOpenPaths(kSoundFilter));
}

void ConversionRoom::AddFolderClick() {
  const std::optional<std::string> folder =
      services_.dialogs.AskFolder("Folder of Sound Files", services_.platform.CurrentDirectory());
  if (!folder) return;
  std::vector<std::string> paths;
  for (const std::string& name : ListImageFiles(*folder))
    paths.push_back(os::JoinPath(*folder, name));
  dialog_->AddInputs(paths);
}

void ConversionRoom::ClearClick() { dialog_->ClearInputs(); }

void ConversionRoom::ChooseFolderClick() {
  const std::optional<std::string> folder =
      services_.dialogs.AskFolder("Folder for the Songs", dialog_->Choices().folder);
  if (folder) dialog_->ShowFolder(*folder);
}

void ConversionRoom::StartClick() {
  auto run = std::make_shared<ConversionRun>();
  run->choices = dialog_->Choices();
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
      existing == 1 ? services_.platform.ShownPath(existingPath) + " exists already. Replace it?"
                    : std::to_string(existing) + " of the songs exist already in " +
                          services_.platform.ShownPath(choices.folder) + ". Replace them?";
  if (existing > 0 && !services_.dialogs.AskYesNo(services_.platform.Title(), question)) return;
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
    run->fromLines.insert(std::string(neighbours_.List().entry(line.row).path));
  }
  int listed = 0;
  run->room = audio::RoomAfter(
      LayoutWithout(neighbours_.List(), replaced, neighbours_.CurrentSettings(), listed), listed);

  if (!work_) work_ = std::make_unique<BackgroundWork>(services_.platform);
  dialog_->ShowRunning(true);
  ShowProgress("Converting...", 0);
  work_->Start(
      [this, run](const BackgroundWork::Job& job) {
        ConvertInBackground(*run, job.StopAsked(), [this, &job](std::string text, double done) {
          job.Report([this, text, done] { ShowProgress(text, done); });
        });
      },
      [this, run] { services_.runner.Run([&] { Finished(*run); }); });
}

std::vector<LineReplacement> ConversionRoom::LinesConverted(
    const std::vector<std::string>& inputs, const std::map<std::string, std::string>& songOf) {
  const std::set<std::string> wanted(inputs.begin(), inputs.end());
  std::vector<LineReplacement> lines;
  const ImageList& list = neighbours_.List();
  for (int row = 0; row < list.count(); ++row) {
    const ImageEntry& entry = list.entry(row);
    const std::string path(entry.path);
    if (entry.inImage() || !wanted.count(path) || !neighbours_.LineMarked(row)) continue;
    const auto song = songOf.find(path);
    lines.push_back({row, song == songOf.end() ? std::string() : song->second});
  }
  return lines;
}

bool ConversionRoom::MakeOutputFolder(const std::string& folder) {
  if (folder.empty())
    throw UserError(
        "No output folder is given for the songs; type it, or choose it with the \"...\" button");
  const FileKind kind = KindOfFile(folder);
  if (kind == FileKind::directory) return true;
  const std::string shown = services_.platform.ShownPath(folder);
  if (kind != FileKind::missing)
    throw UserError(shown + " is not a folder; choose another output folder for the songs");
  if (!services_.dialogs.AskYesNo(services_.platform.Title(),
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

void ConversionRoom::CancelClick() {
  if (work_) work_->Stop();
  ShowProgress("Cancelling...", 0);
}

void ConversionRoom::CloseClick() { dialog_->PlatformWindow().Close(); }

void ConversionRoom::ShowProgress(const std::string& text, double fraction) {
  dialog_->ShowProgress(text, fraction);
}

void ConversionRoom::Finished(const ConversionRun& run) {
  dialog_->ShowRunning(false);
  const std::string folder = services_.platform.ShownPath(run.choices.folder);
  const audio::ConversionOutcome& outcome = run.outcome;
  if (outcome.stopped) {
    ShowProgress(outcome.written == 0
                     ? "Cancelled: no song was written or added to the image."
                     : "Cancelled: " + std::to_string(outcome.written) + " songs were written to " +
                           folder + " and none was added to the image.",
                 0);
    return;
  }
  if (!outcome.fitted) {
    ShowProgress("", 0);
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
  appended = neighbours_.NamesToAdd("", appended);
  const PlacedSongs placed = neighbours_.PlaceSongs(replacements, appended);
  added = int(placed.rows.size());
  const std::string refusal = placed.refusal;
  std::string done = "Added " + std::to_string(added) + (added == 1 ? " song" : " songs");
  if (run.choices.fitToDevice)
    done += " at quality " + audio::QualityText(audio::QualityOfStep(outcome.fit.result.step)) +
            ", the highest that fits";
  done += " from " + folder;
  const size_t inPlace = placed.rows.empty() ? 0 : replacements.size();
  if (inPlace > 0)
    done += "; " + std::to_string(inPlace) +
            (inPlace == 1 ? " took the place of its line" : " took the places of their lines");
  ShowProgress(done + ".", 1);
  if (failed > 0)
    services_.dialogs.ShowError(services_.platform.Title(),
                                std::to_string(failed) + " of " + std::to_string(run.songs.size()) +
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
    services_.dialogs.ShowMessage(services_.platform.Title(),
                                  std::to_string(cut) + " of " + std::to_string(run.songs.size()) +
                                      " files were converted only as far as they play:" + cuts);
  if (!refusal.empty()) services_.ShowMessage(refusal);
}

}  // namespace imagegen::ui
