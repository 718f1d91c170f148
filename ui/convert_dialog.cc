/*
 * Builds the conversion's window from fixed places and gathers what its controls hold into one
 * ConvertChoices. The inputs live in inputs_; the list box asks a callback for each row's text, so
 * every change of inputs_ is followed by telling the list its new count. running_ and the fit
 * button together decide whether the quality can be changed, and ShowQualityChoice applies that
 * after either changes. The window's other buttons get their OnClick from the code that opens it.
 */
#include "ui/convert_dialog.h"

#include <algorithm>

#include "audio/quality_fit.h"
#include "audio/song_batch.h"
#include "ui/platform/rgb_bitmap.h"

namespace imagegen::ui {

namespace {

constexpr int kClientWidth = 470;
constexpr int kClientHeight = 346;
constexpr Font kTextFont{10, false};
// In the order of the rate box, whose first item is "As the input": the rate at index i here is
// item i + 1 there.
constexpr int kRates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000};
constexpr int kFirstQualityStep = 8;  // quality 3, oggenc's default
constexpr Rgb kBarTrack{224, 224, 224};
constexpr Rgb kBarDone{6, 176, 37};

ControlPlace Place(const char* name, int left, int top, int width, int height) {
  return {name, {left, top, width, height}};
}

std::vector<std::string> RateTexts() {
  std::vector<std::string> texts{"As the input"};
  for (const int rate : kRates) texts.push_back(std::to_string(rate) + " Hz");
  return texts;
}

std::vector<std::string> QualityTexts() {
  std::vector<std::string> texts;
  for (int step = 0; step < audio::kQualitySteps; ++step)
    texts.push_back(audio::QualityText(audio::QualityOfStep(step)));
  return texts;
}

}  // namespace

ConvertDialog::ConvertDialog(Platform& platform)
    : platform_(platform),
      window_(platform.CreateDialogWindow("Add and Convert Audio", kClientWidth, kClientHeight,
                                          kTextFont)) {
  Container& client = window_->ClientArea();
  songListLabel = &client.AddLabel(Place("songListLabel", 10, 8, 350, 14),
                                   "Sound files, in the order they go on the image:");
  // The row is checked because inputs_ shrinks before the list is told its new count; a row past
  // the end shows as empty text.
  songList = &client.AddListBox(Place("songList", 10, 26, 350, 130), [this](int row) {
    return row < int(inputs_.size()) ? platform_.ShownPath(inputs_[size_t(row)]) : std::string();
  });
  addFilesButton = &client.AddButton(Place("addSoundFiles", 370, 26, 90, 24), "Add Files...");
  addFolderButton = &client.AddButton(Place("addSoundFolder", 370, 56, 90, 24), "Add Folder...");
  removeSongsButton = &client.AddButton(Place("removeSoundFiles", 370, 86, 90, 24), "Remove");
  clearSongsButton = &client.AddButton(Place("clearSoundFiles", 370, 116, 90, 24), "Clear");

  rateLabel = &client.AddLabel(Place("rateLabel", 10, 170, 100, 14), "Sample rate:");
  rateChoice = &client.AddComboBox(Place("rateChoice", 110, 166, 130, 22), RateTexts());
  rateChoice->SetItemIndex(0);
  channelsLabel = &client.AddLabel(Place("channelsLabel", 250, 170, 70, 14), "Channels:");
  channelsChoice = &client.AddComboBox(Place("channelsChoice", 320, 166, 140, 22),
                                       {"As the input", "1 (mono)", "2 (stereo)"});
  channelsChoice->SetItemIndex(0);
  qualityGiven = &client.AddRadioButton(Place("qualityGiven", 10, 200, 96, 17), "Quality:");
  qualityChoice = &client.AddComboBox(Place("qualityChoice", 110, 197, 70, 22), QualityTexts());
  qualityChoice->SetItemIndex(kFirstQualityStep);
  fitToDevice = &client.AddRadioButton(Place("fitToDevice", 190, 200, 275, 17),
                                       "Fit to device (the highest quality that fits)");
  qualityGiven->Select();
  qualityGiven->OnClick = fitToDevice->OnClick = [this] { ShowQualityChoice(); };
  // ShowRunning leaves the list itself enabled, so the Delete key has to check running_ here, or
  // inputs could be taken off during the work.
  songList->OnKeyDown = [this](ListKey key) {
    if (key == ListKey::remove && !running_) RemoveSelectedInputs();
  };

  folderLabel = &client.AddLabel(Place("folderLabel", 10, 236, 100, 14), "Output folder:");
  folderEdit = &client.AddEdit(Place("outputFolder", 110, 233, 308, 20), "");
  chooseFolderButton = &client.AddButton(Place("chooseOutputFolder", 424, 232, 36, 22), "...");

  progressLabel = &client.AddLabel(Place("convertProgress", 10, 268, 450, 14), "");
  progressLabel->ElidePathsInTheMiddle();
  progressBar = &client.AddPicture(Place("convertProgressBar", 10, 288, 450, 14));
  convertButton = &client.AddButton(Place("startConvert", 190, 314, 86, 24), "Convert");
  cancelButton = &client.AddButton(Place("cancelConvert", 282, 314, 86, 24), "Cancel");
  closeButton = &client.AddButton(Place("closeConvert", 374, 314, 86, 24), "Close");
  // These two use the controls, so they come after the last one is made.
  ShowProgress("", 0);
  ShowRunning(false);
}

ConvertChoices ConvertDialog::Choices() const {
  ConvertChoices choices;
  choices.inputs = inputs_;
  const int rate = rateChoice->ItemIndex();
  // Item 0, or no item, leaves the sample rate at its default; item 3 gives kRates[2], 16000 Hz.
  if (rate > 0) choices.settings.sampleRate = kRates[rate - 1];
  // The item's index is itself the channel count: 1 for mono, 2 for stereo, and 0 for as the
  // input, which no selection (a negative index) also becomes.
  choices.settings.channels = std::max(0, channelsChoice->ItemIndex());
  choices.quality = audio::QualityOfStep(std::max(0, qualityChoice->ItemIndex()));
  choices.fitToDevice = fitToDevice->Checked();
  choices.folder = platform_.LocalPath(folderEdit->Text());
  return choices;
}

// Paths are appended as given, duplicates included; a caller that wants each file once filters
// them first, as ConvertTheseFiles does.
void ConvertDialog::AddInputs(const std::vector<std::string>& paths) {
  inputs_.insert(inputs_.end(), paths.begin(), paths.end());
  songList->ShowLines(int(inputs_.size()));
}

void ConvertDialog::RemoveSelectedInputs() {
  const std::vector<int> rows = songList->SelectedRows();
  if (rows.empty()) return;
  // From the last row back, so that an erase does not shift the rows still to be erased; this
  // needs SelectedRows in ascending order.
  for (auto row = rows.rbegin(); row != rows.rend(); ++row)
    if (*row < int(inputs_.size())) inputs_.erase(inputs_.begin() + *row);
  songList->ShowLinesAnew(int(inputs_.size()));
  // The first removed row's number now belongs to the line that followed it. With rows 1 and 3 of
  // five removed, three are left and row 1 is selected, the former row 2. Removing the end selects
  // the new last line, and an emptied list gives -1, so nothing is selected.
  const int next = std::min(rows.front(), int(inputs_.size()) - 1);
  songList->SelectRows(next >= 0 ? std::vector<int>{next} : std::vector<int>{});
}

void ConvertDialog::ClearInputs() {
  inputs_.clear();
  songList->ShowLines(0);
}

void ConvertDialog::ShowFolder(const std::string& path) {
  folderEdit->SetText(platform_.ShownPath(path));
}

void ConvertDialog::ShowRunning(bool running) {
  running_ = running;
  // The quality box is not in this list, since it also depends on the fit; ShowQualityChoice below
  // sets it.
  for (Control* setting : std::initializer_list<Control*>{
           addFilesButton, addFolderButton, removeSongsButton, clearSongsButton, rateChoice,
           channelsChoice, qualityGiven, fitToDevice, folderEdit, chooseFolderButton, convertButton,
           closeButton})
    setting->SetEnabled(!running);
  cancelButton->SetEnabled(running);
  ShowQualityChoice();
}

void ConvertDialog::ShowQualityChoice() {
  qualityChoice->SetEnabled(!running_ && !fitToDevice->Checked());
}

void ConvertDialog::ShowProgress(const std::string& text, double fraction) {
  progressLabel->SetText(text);
  const Rect bounds = progressBar->Bounds();
  RgbBitmap bar(bounds.width, bounds.height, kBarTrack);
  // The share is held within 0 to 1 so that the columns stay inside the bar: 0.5 of a width of 450
  // fills 225.
  bar.FillColumns(0, int(std::clamp(fraction, 0.0, 1.0) * bounds.width), kBarDone);
  progressBar->Show(bar);
}

}  // namespace imagegen::ui
