// Adding from the file list: the chosen files, one or several, and the whole folder (Add All),
// with a question for each file that the image list holds already, and one question for all the
// files added that the player will not play: whether to convert them.
#include "model/source_file.h"
#include "os/directory.h"
#include "ui/listed_paths.h"
#include "ui/main_window.h"
#include "ui/progress_texts.h"

namespace imagegen::ui {

namespace {

constexpr char kAddAnswer[] = "Add";
constexpr char kSkipAnswer[] = "Skip";
constexpr char kAddAllAnswer[] = "Add All Duplicates";
constexpr char kSkipAllAnswer[] = "Skip All";

// "/music/a.ogg is already on the image list (2 of 3 files listed already). Add it again?"
std::string AlreadyListedQuestion(const std::string& shownPath, size_t number, size_t count) {
  const std::string which = count == 1 ? std::string()
                                       : " (" + std::to_string(number) + " of " +
                                             std::to_string(count) + " files listed already)";
  return shownPath + " is already on the image list" + which + ". Add it again?";
}

}  // namespace

std::vector<std::string> MainWindow::NamesToAdd(const std::string& folder,
                                                const std::vector<std::string>& names) {
  const ListedPaths listed(imageList_);
  std::vector<size_t> duplicates;
  for (size_t i = 0; i < names.size(); ++i)
    if (listed.Contains(os::JoinPath(folder, names[i]))) duplicates.push_back(i);
  if (duplicates.empty()) return names;

  std::vector<bool> skipped(names.size(), false);
  // With one file listed already its question needs no answer for the others.
  const std::vector<std::string> answers =
      duplicates.size() == 1
          ? std::vector<std::string>{kAddAnswer, kSkipAnswer}
          : std::vector<std::string>{kAddAnswer, kSkipAnswer, kAddAllAnswer, kSkipAllAnswer};
  std::string forTheRest;  // the answer "for all" once given
  for (size_t k = 0; k < duplicates.size(); ++k) {
    const size_t index = duplicates[k];
    std::string answer = forTheRest;
    if (answer.empty()) {
      const std::string question = AlreadyListedQuestion(
          platform_.ShownPath(os::JoinPath(folder, names[index])), k + 1, duplicates.size());
      answer = answers[size_t(dialogs_.AskChoice(platform_.Title(), question, answers, 1))];
      if (answer == kAddAllAnswer) forTheRest = answer = kAddAnswer;
      if (answer == kSkipAllAnswer) forTheRest = answer = kSkipAnswer;
    }
    skipped[index] = answer == kSkipAnswer;
  }
  std::vector<std::string> taken;
  for (size_t i = 0; i < names.size(); ++i)
    if (!skipped[i]) taken.push_back(names[i]);
  return taken;
}

void MainWindow::AddFilesOfFolder(const std::string& folder,
                                  const std::vector<std::string>& names) {
  const std::vector<std::string> taken = NamesToAdd(folder, names);
  const int firstAdded = imageList_.count();
  {
    WorkProgress progress(*browser_->progressBar, workProgress_, int64_t(taken.size()));
    // Stops at the first file refused, whose message is shown: the files before it stay added.
    const AddResult added = AddShowingSpace(
        !taken.empty(), [&] { return AddAllFiles(folder, taken, imageList_, layout_, *this); });
    if (added) SetApplicationTitle(kApplicationTitle);
    if (!added) ShowMessage(added.Shown());
  }
  OfferToConvertAdded(firstAdded);
}

void MainWindow::OfferToConvertAdded(int firstAdded) {
  if (conversion_->Converting()) return;  // its window takes no files until it is done
  std::vector<std::string> paths;
  for (int row = firstAdded; row < imageList_.count(); ++row) {
    const ImageEntry& entry = imageList_.entry(row);
    if (!entry.inImage() && audio::IsConvertibleSound(songs_.Facts(std::string(entry.path)).kind))
      paths.emplace_back(entry.path);
  }
  if (paths.empty()) return;
  const std::string question =
      paths.size() == 1
          ? platform_.ShownPath(paths.front()) +
                " will not play on the player. Convert it to an Ogg Vorbis song in its place?"
          : std::to_string(paths.size()) +
                " of the files added will not play on the player. Convert them to Ogg Vorbis "
                "songs in their places?";
  if (dialogs_.AskYesNo(platform_.Title(), question)) conversion_->ConvertTheseFiles(paths);
}

int32_t MainWindow::CountSectors(const std::string& path) {
  return imagegen::CountSectors(path, layout_);
}

void MainWindow::AddChosenFile(const std::string& chosen) {
  const std::string path = platform_.LocalPath(chosen);
  if (ListedPaths(imageList_).Contains(path) &&
      dialogs_.AskChoice(platform_.Title(), AlreadyListedQuestion(chosen, 1, 1),
                         {kAddAnswer, kSkipAnswer}, 1) != 0)
    return;
  const int firstAdded = imageList_.count();
  const AddResult added =
      AddShowingSpace(true, [&] { return AddOneFile(path, imageList_, layout_); });
  if (!added) ShowMessage(added.refusal);
  OfferToConvertAdded(firstAdded);
}

}  // namespace imagegen::ui
