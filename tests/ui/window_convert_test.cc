// File > "Add and Convert Audio...": the songs converted in the background are added in the order
// chosen; Cancel leaves no file, whole or half, and adds nothing; the output folder is
// remembered for the user and the settings kept while the program runs; mistakes are named
// before any work starts; a song converted again into a listed file is asked about.
#include <chrono>
#include <thread>

#include "audio/audio_facts.h"
#include "model/user_settings.h"
#include "os/directory.h"
#include "tests/fake_firmware.h"
#include "tests/sound_media.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

using test::Sound;

class ConvertWindowTest : public WindowTest {
 protected:
  // A mono tone of that many seconds as a WAV file in the test's folder.
  std::string MakeTone(const std::string& name, int seconds, Sound sound = Sound::tone) {
    const std::string path = InFolder(name);
    EXPECT_TRUE(test::WriteSoundFile(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                     test::MakeSound(sound, 1, 22050, 22050 * seconds), 1, 22050));
    return path;
  }
  ConvertDialog& OpenDialog() {
    ChooseMenu("AddAndConvertAudio1");
    return *form_->Conversion();
  }
  template <class Kind>
  Kind& InDialog(const std::string& name) {
    auto* control = dynamic_cast<Kind*>(form_->Conversion()->PlatformWindow().FindControl(name));
    if (!control) throw std::runtime_error("the dialog has no control " + name + " of that kind");
    return *control;
  }
  void ClickInDialog(const std::string& name) {
    Control* control = form_->Conversion()->PlatformWindow().FindControl(name);
    if (auto* radio = dynamic_cast<RadioButton*>(control)) return radio->Click();
    InDialog<Button>(name).Click();
  }
  // Runs the event loop until the conversion has ended and its results are shown.
  void WaitForConversion() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (form_->Converting() && std::chrono::steady_clock::now() < until) {
      TestPlatform().ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(form_->Converting()) << "the conversion did not end";
  }
  std::string ProgressText() { return InDialog<Label>("convertProgress").Text(); }
};

TEST_F(ConvertWindowTest, SongsAreAddedInTheOrderChosenAtTheRateAndChannelsAsked) {
  const test::NoRememberedFirmware noSettings;
  const std::string c = MakeTone("c.wav", 1), a = MakeTone("a.wav", 2);
  MakeFolder("album");
  MakeTone("album/b2.wav", 1);
  MakeTone("album/b1.wav", 1);
  MakeFolder("out");
  StartWindow();
  OpenDialog();
  EXPECT_TRUE(form_->Conversion()->PlatformWindow().Visible());

  dialogs_.openManyAnswers = {{c}, {}, {a}};  // the second time cancelled
  dialogs_.folderAnswers = {InFolder("album"), InFolder("out")};
  ClickInDialog("addSoundFiles");
  ClickInDialog("addSoundFiles");
  ClickInDialog("addSoundFiles");
  ClickInDialog("addSoundFolder");
  ClickInDialog("chooseOutputFolder");
  EXPECT_EQ(InFolder("out"), InDialog<Edit>("outputFolder").Text());
  InDialog<ComboBox>("rateChoice").Choose(3);      // 16000 Hz
  InDialog<ComboBox>("channelsChoice").Choose(2);  // stereo
  ClickInDialog("startConvert");
  EXPECT_FALSE(InDialog<Button>("startConvert").Enabled()) << "not twice at once";
  EXPECT_TRUE(InDialog<Button>("cancelConvert").Enabled());
  WaitForConversion();

  const std::string out = InFolder("out");
  const std::vector<std::string> expected = {InFolder("out/c.ogg"), InFolder("out/a.ogg"),
                                             InFolder("out/b1.ogg"), InFolder("out/b2.ogg")};
  ASSERT_EQ(expected.size(), size_t(form_->List().count())) << ProgressText();
  for (size_t i = 0; i < expected.size(); ++i) {
    // Compared as paths: '/' and the system's own separator are the same there.
    EXPECT_EQ(std::filesystem::path(expected[i]),
              std::filesystem::path(std::string(form_->List().entry(int(i)).path)))
        << i;
    const audio::AudioFacts facts = audio::ReadAudioFacts(expected[i]);
    EXPECT_TRUE(facts.plays()) << expected[i];
    EXPECT_EQ(16000, facts.sampleRate);
    EXPECT_EQ(2, facts.channels);
  }
  EXPECT_EQ("Added 4 songs from " + out + ".", ProgressText());
  EXPECT_TRUE(InDialog<Button>("startConvert").Enabled());
  EXPECT_TRUE(dialogs_.shown.empty());
}

TEST_F(ConvertWindowTest, CancelStopsTheWorkAndLeavesNoFileAndNothingAdded) {
  const test::NoRememberedFirmware noSettings;
  const std::string longSong = MakeTone("long.wav", 40, Sound::noisyTone);
  MakeFolder("out");
  StartWindow();
  OpenDialog().AddInputs({longSong, MakeTone("short.wav", 1)});
  InDialog<Edit>("outputFolder").SetText(InFolder("out"));
  ClickInDialog("startConvert");
  ClickInDialog("cancelConvert");
  WaitForConversion();

  EXPECT_EQ("Cancelled: no song was written or added to the image.", ProgressText());
  EXPECT_EQ(0, form_->List().count());
  EXPECT_TRUE(std::filesystem::is_empty(InFolder("out"))) << "no song, whole or half";
  EXPECT_TRUE(InDialog<Button>("startConvert").Enabled());
  EXPECT_FALSE(InDialog<Button>("cancelConvert").Enabled());
}

TEST_F(ConvertWindowTest, TheOutputFolderIsRememberedAndTheSettingsKept) {
  const test::NoRememberedFirmware noSettings;
  const std::string song = MakeTone("song.wav", 1);
  MakeFolder("out");
  StartWindow();
  OpenDialog();
  EXPECT_EQ("", InDialog<Edit>("outputFolder").Text());
  EXPECT_EQ("As the input", InDialog<ComboBox>("rateChoice").Text());
  EXPECT_EQ("As the input", InDialog<ComboBox>("channelsChoice").Text());
  EXPECT_EQ("3", InDialog<ComboBox>("qualityChoice").Text());
  InDialog<Edit>("outputFolder").SetText(InFolder("out"));
  InDialog<ComboBox>("rateChoice").Choose(1);
  ClickInDialog("fitToDevice");
  form_->ConvertTheseFiles({song});
  ClickInDialog("startConvert");
  WaitForConversion();
  EXPECT_EQ(1, form_->List().count()) << ProgressText();
  EXPECT_NE(std::string::npos, ProgressText().find(", the highest that fits")) << ProgressText();

  // Closed and opened again: as it was left.
  ClickInDialog("closeConvert");
  EXPECT_FALSE(form_->Conversion()->PlatformWindow().Visible());
  OpenDialog();
  EXPECT_EQ("8000 Hz", InDialog<ComboBox>("rateChoice").Text());
  EXPECT_TRUE(InDialog<RadioButton>("fitToDevice").Checked());

  // The next start of the program offers the folder used last.
  EXPECT_EQ(InFolder("out"), RememberedLine("convert-folder"));
  StartWindow();
  OpenDialog();
  EXPECT_EQ(InFolder("out"), InDialog<Edit>("outputFolder").Text());
}

TEST_F(ConvertWindowTest, MistakesAreNamedBeforeAnyWorkAndASongIsReplacedOnlyWhenAsked) {
  const test::NoRememberedFirmware noSettings;
  const std::string song = MakeTone("song.wav", 1);
  MakeFolder("out");
  MakeFile("out/song.ogg", 10);
  StartWindow();
  OpenDialog();
  ClickInDialog("startConvert");
  InDialog<Edit>("outputFolder").SetText(InFolder("missing"));
  form_->ConvertTheseFiles({song});
  ClickInDialog("startConvert");
  // A song there already is asked about, and No keeps it.
  InDialog<Edit>("outputFolder").SetText(InFolder("out"));
  dialogs_.yesNoAnswers = {false};
  dialogs_.yesNoAfterwards.reset();
  ClickInDialog("startConvert");
  EXPECT_FALSE(form_->Converting());

  ASSERT_EQ(2u, dialogs_.shown.size());
  EXPECT_EQ("No sound files are chosen; add them with Add Files... or Add Folder...",
            dialogs_.shown[0].text);
  EXPECT_EQ("The output folder " + InFolder("missing") +
                " does not exist; make it first or choose another",
            dialogs_.shown[1].text);
  ASSERT_EQ(1u, dialogs_.asked.size());
  EXPECT_EQ(os::JoinPath(InFolder("out"), "song.ogg") + " exists already. Replace it?",
            dialogs_.asked[0].text);
  EXPECT_EQ(10u, std::filesystem::file_size(InFolder("out/song.ogg")));
  EXPECT_EQ(0, form_->List().count());

  dialogs_.yesNoAnswers = {true};
  ClickInDialog("startConvert");
  WaitForConversion();
  EXPECT_TRUE(audio::ReadAudioFacts(InFolder("out/song.ogg")).plays());
  EXPECT_EQ(1, form_->List().count());

  // Converted again into the same file: the line there already is asked about, as adding asks,
  // and Skip keeps the list as it is.
  dialogs_.yesNoAnswers = {true};
  dialogs_.choiceAnswers = {"Skip"};
  ClickInDialog("startConvert");
  WaitForConversion();
  ASSERT_EQ(1u, dialogs_.choicesAsked.size());
  EXPECT_EQ(
      os::JoinPath(InFolder("out"), "song.ogg") + " is already on the image list. Add it again?",
      dialogs_.choicesAsked[0].text);
  EXPECT_EQ(1, form_->List().count());
}

}  // namespace
}  // namespace imagegen::ui
