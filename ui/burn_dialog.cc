/*
 * Builds one window for either burning or reading a chip, and translates between its controls and
 * plain values. The constructor lays the controls out from top to bottom and leaves the window
 * idle; after that, callers push state in through the Show methods and read the user's input back
 * through the getters. The chip part rests on candidates_, which keeps the order of the choice
 * list's entries, so an index into one is good for the other. More than one candidate is what
 * makes the list a real choice, and both the enabling of the list and the answer of ChosenChip
 * follow from that size.
 */
#include "ui/burn_dialog.h"

#include <algorithm>

namespace imagegen::ui {

namespace {

constexpr int kClientWidth = 470;
constexpr Font kTextFont{10, false};
constexpr int kFieldLeft = 100;  // where the fields begin, right of their labels
constexpr int kFieldWidth = kClientWidth - 10 - kFieldLeft;
constexpr int kRowStep = 26;
// What the outcome's third line needs below the progress bar's place.
constexpr int kOutcomeThirdLine = 10;

#ifdef _WIN32
constexpr char kProgrammerExamples[] = "As flashrom names it: ch341a_spi, serprog:dev=COM3:115200";
#else
constexpr char kProgrammerExamples[] =
    "As flashrom names it: ch341a_spi, serprog:dev=/dev/ttyUSB0:115200";
#endif
constexpr char kProgrammerToolTip[] =
    "The programmer as flashrom's -p takes it, with its parameters after a colon: ch341a_spi for "
    "a CH341A, ft2232_spi:type=2232H for an FT2232H board, serprog:dev=PORT:115200 for a serial "
    "board, linux_spi:dev=/dev/spidev0.0 for a Raspberry Pi's SPI";

ControlPlace Place(const char* name, int left, int top, int width, int height) {
  return {name, {left, top, width, height}};
}

// Cuts spaces and tabs at both ends only, so a path with inner spaces keeps them: " a b " gives "a
// b". Blanks alone give an empty string, so they count as nothing typed.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// The height must keep pace with the steps of top below. Without the flashrom row it is 6 * 26 +
// 72 + 10 = 238: top reaches 202 at the buttons, which are 24 high, and 12 remain under them. With
// that row both grow by 26, to 264 and 228.
BurnDialog::BurnDialog(Platform& platform, ChipTask task)
    : platform_(platform),
      task_(task),
      window_(platform.CreateDialogWindow(
          task == ChipTask::burn ? "Burn to SPI Flash" : "Read SPI Flash to File", kClientWidth,
          // Six rows of fields, the progress, the buttons; a seventh row on Windows.
          (kAsksWhereFlashromIs ? 7 : 6) * kRowStep + 72 + kOutcomeThirdLine, kTextFont)) {
  Container& client = window_->ClientArea();
  int top = 10;
  const auto labelAt = [&](const char* name, const char* text) {
    return &client.AddLabel(Place(name, 10, top + 3, kFieldLeft - 14, 14), text);
  };
  programmerLabel = labelAt("programmerLabel", "Programmer:");
  programmerEdit = &client.AddEdit(Place("programmer", kFieldLeft, top, kFieldWidth - 94, 20), "");
  programmerEdit->SetToolTip(kProgrammerToolTip);
  detectButton =
      &client.AddButton(Place("detectChip", kClientWidth - 96, top - 2, 86, 24), "Detect");
  top += 22;
  programmerHint = &client.AddLabel(Place("programmerHint", kFieldLeft, top, kFieldWidth, 14),
                                    kProgrammerExamples);
  top += kRowStep - 4;
  // Elsewhere these three pointers keep the nullptr from their declarations, so each use of them
  // outside this block has to test for it.
  if (kAsksWhereFlashromIs) {
    flashromLabel = labelAt("flashromLabel", "flashrom.exe:");
    flashromEdit =
        &client.AddEdit(Place("flashromPath", kFieldLeft, top, kFieldWidth - 44, 20), "");
    flashromEdit->SetToolTip(
        "Where flashrom.exe is; empty: beside this program or in a folder of PATH");
    chooseFlashromButton =
        &client.AddButton(Place("chooseFlashrom", kClientWidth - 46, top - 1, 36, 22), "...");
    top += kRowStep;
  }
  chipLabel = labelAt("chipLabel", "Chip:");
  chipFound = &client.AddLabel(Place("chipFound", kFieldLeft, top + 3, kFieldWidth, 14), "");
  chipFound->ElidePathsInTheMiddle();
  top += kRowStep;
  definitionLabel = labelAt("definitionLabel", "Definition:");
  chipChoice = &client.AddComboBox(Place("chipChoice", kFieldLeft, top, kFieldWidth, 22), {});
  // The handler holds this, so the dialog must stay at one address as long as its window lives.
  chipChoice->OnChange = [this] { ChipChosen(); };
  top += kRowStep + 6;
  fileLabel = labelAt("fileLabel", task == ChipTask::burn ? "Image:" : "Save to:");
  fileEdit = &client.AddEdit(Place("chipFile", kFieldLeft, top, kFieldWidth - 44, 20), "");
  chooseFileButton =
      &client.AddButton(Place("chooseChipFile", kClientWidth - 46, top - 1, 36, 22), "...");
  top += kRowStep + 8;
  // The step above its bar; or how the work ended, whole, on up to three lines over the bar's
  // place (a burn's closing line with its SHA-256 takes two).
  progressLabel = &client.AddLabel(Place("chipProgress", 10, top, kClientWidth - 20, 50), "");
  progressLabel->WrapWords();
  top += 20;
  progressBar = &client.AddProgressBar(Place("chipProgressBar", 10, top, kClientWidth - 20, 14));
  top += kRowStep + kOutcomeThirdLine;
  startButton = &client.AddButton(Place("startChipWork", kClientWidth - 280, top, 86, 24),
                                  task == ChipTask::burn ? "Burn" : "Read");
  cancelButton =
      &client.AddButton(Place("cancelChipWork", kClientWidth - 188, top, 86, 24), "Cancel");
  closeButton = &client.AddButton(Place("closeChipWork", kClientWidth - 96, top, 86, 24), "Close");
  // These calls touch the controls made above, so they have to come last. ShowRunning derives the
  // state of the choice list from candidates_, still empty here, so the list starts disabled.
  ShowNoChip("Not detected yet");
  ShowRunning(false);
  progressBar->Hide();
}

std::string BurnDialog::Programmer() const { return Trimmed(programmerEdit->Text()); }

// Gives an empty path where the window has no such field, so callers need no platform test of
// their own.
std::string BurnDialog::FlashromPath() const {
  return flashromEdit ? platform_.LocalPath(Trimmed(flashromEdit->Text())) : std::string();
}

std::string BurnDialog::FilePath() const { return platform_.LocalPath(Trimmed(fileEdit->Text())); }

void BurnDialog::ShowProgrammer(const std::string& programmer) {
  programmerEdit->SetText(programmer);
}

void BurnDialog::ShowFlashromPath(const std::string& path) {
  if (flashromEdit) flashromEdit->SetText(platform_.ShownPath(path));
}

// ShownPath on the way in is the counterpart of LocalPath in FilePath: the field holds the form
// shown to the user, while callers deal in the file system's form.
void BurnDialog::ShowFile(const std::string& path) { fileEdit->SetText(platform_.ShownPath(path)); }

void BurnDialog::ShowChip(const burn::Chip& chip) {
  // The definition chosen among several, found again by a burn that named it: still a choice.
  const auto offered = std::find_if(candidates_.begin(), candidates_.end(),
                                    [&](const burn::Chip& each) { return each.name == chip.name; });
  // Only the selection moves here, and the other definitions stay on offer. ChipChosen is called
  // directly so that the text beside "Chip:" follows whether or not setting the index raises
  // OnChange. A chip that is not among the candidates falls through and replaces the whole list.
  if (candidates_.size() > 1 && offered != candidates_.end()) {
    chipChoice->SetItemIndex(int(offered - candidates_.begin()));
    ChipChosen();
    return;
  }
  // With a single candidate ChosenChip answers empty, so a later request names no definition and
  // takes the one chip found.
  candidates_ = {chip};
  chipFound->SetText(burn::ChipText(chip));
  chipChoice->SetEntries({chip.vendor + " " + chip.name});
  chipChoice->SetItemIndex(0);
  chipChoice->SetEnabled(false);
}

void BurnDialog::ShowCandidates(const std::vector<burn::Chip>& candidates) {
  // Has to be read before candidates_ is replaced, because ChosenChip looks the current index up
  // in the old list.
  const std::string chosen = ChosenChip();
  candidates_ = candidates;
  std::vector<std::string> entries;
  for (const burn::Chip& chip : candidates) entries.push_back(chip.vendor + " " + chip.name);
  chipChoice->SetEntries(entries);
  // ShowRunning sets startButton, so its state tells whether work runs without a separate flag. A
  // caller that ends the work must therefore call ShowRunning(false) before this method, or the
  // list stays closed.
  chipChoice->SetEnabled(startButton->Enabled());  // open to a choice unless work runs
  const auto kept = std::find_if(candidates.begin(), candidates.end(),
                                 [&](const burn::Chip& chip) { return chip.name == chosen; });
  // The choice is kept by name, since its place may differ: with B chosen from A, B, a new list B,
  // C selects index 0.
  if (!chosen.empty() && kept != candidates.end()) {
    chipChoice->SetItemIndex(int(kept - candidates.begin()));
    ChipChosen();
  } else {
    chipFound->SetText("Several chip definitions match: choose the one printed on the chip");
  }
}

void BurnDialog::ShowNoChip(const std::string& why) {
  candidates_.clear();
  chipFound->SetText(why);
  chipChoice->SetEntries({});
  chipChoice->SetEnabled(false);
}

std::string BurnDialog::ChosenChip() const {
  const int index = chipChoice->ItemIndex();
  // An index below 0 means that nothing is selected. With two candidates 0 and 1 give a name and
  // anything else gives empty, which ChipToChoose takes as a choice still to be made.
  if (candidates_.size() < 2 || index < 0 || index >= int(candidates_.size())) return "";
  return candidates_[size_t(index)].name;
}

bool BurnDialog::ChipToChoose() const { return candidates_.size() > 1 && ChosenChip().empty(); }

void BurnDialog::ChipChosen() {
  const int index = chipChoice->ItemIndex();
  if (index >= 0 && index < int(candidates_.size()))
    chipFound->SetText(burn::ChipText(candidates_[size_t(index)]));
}

void BurnDialog::ShowRunning(bool running) {
  // The two flashrom controls may be null, hence the test in the loop. closeButton is left out, so
  // the window can be closed during the work.
  for (Control* input : std::initializer_list<Control*>{programmerEdit, detectButton, flashromEdit,
                                                        chooseFlashromButton, fileEdit,
                                                        chooseFileButton, startButton})
    if (input) input->SetEnabled(!running);
  // Kept out of the loop because being idle is not enough: with one candidate or none there is
  // nothing to choose.
  chipChoice->SetEnabled(!running && candidates_.size() > 1);
  cancelButton->SetEnabled(running);
}

void BurnDialog::ShowProgress(const std::string& step, int64_t done, int64_t total) {
  progressLabel->SetText(step);
  progressBar->ShowProgress(done, total);
}

void BurnDialog::ShowOutcome(const std::string& text) {
  progressLabel->SetText(text);
  progressBar->Hide();
}

}  // namespace imagegen::ui
