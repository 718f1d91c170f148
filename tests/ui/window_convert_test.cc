// File > "Add and Convert Audio...": the songs converted in the background are added in the order
// chosen; Cancel leaves no file, whole or half, and adds nothing; the output folder is
// remembered for the user and the settings kept while the program runs; mistakes are named
// before any work starts; a song converted again into a listed file is asked about; a song made
// from a marked line's file takes that line's place; an input cut short is named with where it
// stops; the window's own list and settings.
#include <chrono>
#include <thread>

#include "audio/audio_facts.h"
#include "model/user_settings.h"
#include "os/directory.h"
#include "tests/audio_media.h"
#include "tests/fake_firmware.h"
#include "tests/sound_media.h"
#include "tests/test_support.h"
#include "tests/ui/window_fixture.h"
#include "ui/convert_progress.h"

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
    Click(form_->addAndConvertItem);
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
  std::string Listed(int row) { return std::string(form_->List().entry(row).path); }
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
  form_->Conversions().ConvertTheseFiles({song});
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
  form_->Conversions().ConvertTheseFiles({song});
  ClickInDialog("startConvert");
  // A missing folder is offered to be made; No makes nothing and starts nothing.
  InDialog<Edit>("outputFolder").SetText(InFolder("missing"));
  dialogs_.yesNoAnswers = {false};
  dialogs_.yesNoAfterwards.reset();
  ClickInDialog("startConvert");
  // A song there already is asked about, and No keeps it.
  InDialog<Edit>("outputFolder").SetText(InFolder("out"));
  dialogs_.yesNoAnswers = {false};
  ClickInDialog("startConvert");
  EXPECT_FALSE(form_->Converting());

  ASSERT_EQ(2u, dialogs_.shown.size());
  EXPECT_EQ("No sound files are chosen; add them with Add Files... or Add Folder...",
            dialogs_.shown[0].text);
  EXPECT_EQ(
      "No output folder is given for the songs; type it, or choose it with the \"...\" "
      "button",
      dialogs_.shown[1].text);
  ASSERT_EQ(2u, dialogs_.asked.size());
  EXPECT_EQ("The output folder " + InFolder("missing") + " does not exist. Make it?",
            dialogs_.asked[0].text);
  EXPECT_FALSE(Exists(InFolder("missing")));
  EXPECT_EQ(os::JoinPath(InFolder("out"), "song.ogg") + " exists already. Replace it?",
            dialogs_.asked[1].text);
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

TEST_F(ConvertWindowTest, AMissingOutputFolderIsMadeWhenTheUserSaysSo) {
  const test::NoRememberedFirmware noSettings;
  const std::string song = MakeTone("song.wav", 1);
  StartWindow();
  form_->Conversions().ConvertTheseFiles({song});
  InDialog<Edit>("outputFolder").SetText(InFolder("made/deeper"));
  dialogs_.yesNoAnswers = {true};
  dialogs_.yesNoAfterwards.reset();
  ClickInDialog("startConvert");
  WaitForConversion();
  ASSERT_EQ(1u, dialogs_.asked.size());
  EXPECT_EQ("The output folder " + InFolder("made/deeper") + " does not exist. Make it?",
            dialogs_.asked[0].text);
  EXPECT_TRUE(audio::ReadAudioFacts(InFolder("made/deeper/song.ogg")).plays());
  EXPECT_EQ(1, form_->List().count()) << ProgressText();
}

// Inputs cut short are converted as far as they play, added, and named once the run ends, each
// with the time where its sound stops, as the command line names them.
TEST_F(ConvertWindowTest, CutInputsAreAddedAndEachIsNamedWithWhereItStops) {
  const test::NoRememberedFirmware noSettings;
  std::vector<std::string> inputs;
  for (const char* name : {"cut a.wav", "whole.wav", "cut b.wav"}) {
    inputs.push_back(MakeTone(name, 2));
    if (std::string(name).rfind("cut", 0) != 0) continue;
    std::vector<uint8_t> bytes = test::ReadFileBytes(inputs.back());
    bytes.resize(bytes.size() / 2);  // the header still promises two seconds
    test::WriteFileBytes(inputs.back(), bytes);
  }
  MakeFolder("out");
  StartWindow();
  OpenDialog().AddInputs(inputs);
  InDialog<Edit>("outputFolder").SetText(InFolder("out"));
  ClickInDialog("startConvert");
  WaitForConversion();

  EXPECT_EQ(3, form_->List().count()) << ProgressText();
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_FALSE(dialogs_.shown[0].error);
  const std::string& text = dialogs_.shown[0].text;
  EXPECT_EQ(0u, text.find("2 of 3 files were converted only as far as they play:\r")) << text;
  for (const std::string& cut : {inputs[0], inputs[2]})
    EXPECT_NE(std::string::npos,
              text.find("\r" + cut +
                        " stops at 0:00.999: the file ends there, before the end its header "
                        "gives; converted as far as it plays"))
        << text;
  EXPECT_EQ(std::string::npos, text.find(inputs[1])) << text;
}

// The songs of marked lines take those lines' places, and the lines' files leave the room the
// fit measures: here the sound file fills the device so that its song fits only in its place.
TEST_F(ConvertWindowTest, ASongTakesThePlaceOfItsMarkedLineAndItsRoom) {
  const test::NoRememberedFirmware noSettings;
  const std::string first = InFolder("first.ogg"), third = InFolder("third.ogg");
  test::WriteFileBytes(first, test::OggVorbisTone(1, 22050, 1.0));
  test::WriteFileBytes(third, test::OggVorbisTone(1, 22050, 1.0));
  MakeFolder("out");
  StartWindow();
  Click(Device().spiMemory);
  Choose(Device().sizeChoice, 11);  // 1 MByte
  form_->imageListBox->DropPaths({first});
  // A sound file that leaves room for the third song and a little more.
  const int64_t room = int64_t(form_->Layout().freeSectors) * 512;
  const int64_t frames = (room - int64_t(std::filesystem::file_size(third)) - 16384) / 2;
  const std::string sound = InFolder("second.wav");
  ASSERT_TRUE(test::WriteSoundFile(sound, SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                   test::MakeSound(Sound::noisyTone, 1, 22050, frames), 1, 22050));
  dialogs_.yesNoAnswers = {false};  // not converted as it is added
  form_->imageListBox->DropPaths({sound, third});
  ASSERT_EQ(3, form_->List().count()) << (dialogs_.shown.empty() ? "" : dialogs_.shown[0].text);
  const int64_t roomLeft = int64_t(form_->Layout().freeSectors) * 512;

  form_->convertMarkedItem->Click();
  EXPECT_EQ(std::vector<std::string>{sound}, form_->Conversion()->Inputs());
  InDialog<Edit>("outputFolder").SetText(InFolder("out"));
  ClickInDialog("fitToDevice");
  ClickInDialog("startConvert");
  WaitForConversion();

  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  const std::string made = InFolder("out/second.ogg");
  EXPECT_GT(int64_t(std::filesystem::file_size(made)), roomLeft)
      << "the song fits only where the sound file was";
  ASSERT_EQ(3, form_->List().count()) << ProgressText();
  EXPECT_EQ(first, Listed(0));
  EXPECT_EQ(std::filesystem::path(made), std::filesystem::path(Listed(1)));
  EXPECT_EQ(third, Listed(2));
  EXPECT_NE(std::string::npos, ProgressText().find("; 1 took the place of its line."))
      << ProgressText();

  // Undo brings the sound file's line back.
  Click(form_->undoItem);
  EXPECT_EQ(sound, Listed(1));
}

TEST_F(ConvertWindowTest, AddingFilesThePlayerWillNotPlayAsksOnceToConvertThem) {
  const test::NoRememberedFirmware noSettings;
  MakeTone("a.wav", 1);
  test::WriteFileBytes(InFolder("b.ogg"), test::OggVorbisTone(1, 22050, 1.0));
  const std::string c = MakeTone("c.wav", 1), d = MakeTone("d.wav", 1);
  StartWindow();
  // One file asks about itself; No leaves its line marked, and a file that plays asks nothing.
  dialogs_.yesNoAnswers = {false};
  dialogs_.yesNoAfterwards.reset();
  ClickFile("a.wav");
  Click(Browser().addButton);
  ClickFile("b.ogg");
  Click(Browser().addButton);
  ASSERT_EQ(1u, dialogs_.asked.size());
  EXPECT_EQ(InFolder("a.wav") +
                " will not play on the player. Convert it to an Ogg Vorbis song in its place?",
            dialogs_.asked[0].text);
  EXPECT_EQ(nullptr, form_->Conversion());

  // Several files added at once ask once for all; Yes offers them to the conversion's window.
  dialogs_.yesNoAnswers = {true};
  form_->imageListBox->DropPaths({c, d});
  ASSERT_EQ(2u, dialogs_.asked.size());
  EXPECT_EQ(
      "2 of the files added will not play on the player. Convert them to Ogg Vorbis songs "
      "in their places?",
      dialogs_.asked[1].text);
  ASSERT_NE(form_->Conversion(), nullptr);
  EXPECT_TRUE(form_->Conversion()->PlatformWindow().Visible());
  EXPECT_EQ((std::vector<std::string>{c, d}), form_->Conversion()->Inputs());
  EXPECT_EQ(4, form_->List().count());
}

// The window's own list and settings: Escape closes it, single files come off its list, it
// opens anew empty or with the files offered, and the quality is the fit's under "Fit to device".
TEST_F(ConvertWindowTest, TheWindowsListAndSettingsAsTheUserMeetsThem) {
  const test::NoRememberedFirmware noSettings;
  const std::string a = MakeTone("a.wav", 1), b = MakeTone("b.wav", 1), c = MakeTone("c.wav", 1);
  StartWindow();
  ConvertDialog& dialog = OpenDialog();
  dialog.AddInputs({a, b, c});
  InDialog<ListBox>("songList").SelectRows({1});
  ClickInDialog("removeSoundFiles");
  EXPECT_EQ((std::vector<std::string>{a, c}), dialog.Inputs());
  InDialog<ListBox>("songList").PressKey(ListKey::remove);  // the line after the one removed
  EXPECT_EQ(std::vector<std::string>{a}, dialog.Inputs());

  EXPECT_TRUE(InDialog<ComboBox>("qualityChoice").Enabled());
  ClickInDialog("fitToDevice");
  EXPECT_FALSE(InDialog<ComboBox>("qualityChoice").Enabled());
  ClickInDialog("qualityGiven");
  EXPECT_TRUE(InDialog<ComboBox>("qualityChoice").Enabled());

  dialog.PlatformWindow().PressEscape();
  EXPECT_FALSE(dialog.PlatformWindow().Visible());
  OpenDialog();
  EXPECT_TRUE(dialog.PlatformWindow().Visible());
  EXPECT_TRUE(dialog.Inputs().empty()) << "opened anew, it starts empty";
  dialog.AddInputs({a});
  dialog.PlatformWindow().PressEscape();
  form_->Conversions().ConvertTheseFiles({b});
  EXPECT_EQ(std::vector<std::string>{b}, dialog.Inputs()) << "with what was offered alone";
  form_->Conversions().ConvertTheseFiles({b, c});
  EXPECT_EQ((std::vector<std::string>{b, c}), dialog.Inputs()) << "each file once";
}

// The fit's encodes, one after another, fill one bar that never goes back.
TEST(ConvertProgressShare, EachEncodeOfTheFitIsAPartOfOneBar) {
  ConvertProgressShare share(3);
  const auto at = [](double done, size_t count) {
    audio::BatchProgress batch;
    batch.songsDone = done;
    batch.count = count;
    return batch;
  };
  EXPECT_DOUBLE_EQ(0.5 / 3, share.Done(3, at(1, 2)));
  EXPECT_DOUBLE_EQ(1.0 / 3, share.Done(3, at(2, 2)));
  EXPECT_DOUBLE_EQ(1.0 / 3, share.Done(5, at(0, 2))) << "a new quality starts where it was";
  EXPECT_DOUBLE_EQ(1.5 / 3, share.Done(5, at(1, 2)));
  EXPECT_DOUBLE_EQ(2.5 / 3, share.Done(4.5, at(1, 2)));
  EXPECT_DOUBLE_EQ(2.5 / 3, share.Done(4, at(0, 2))) << "more encodes than said stay in the last";
}

}  // namespace
}  // namespace imagegen::ui
