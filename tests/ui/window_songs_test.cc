// What the window says of songs: the chosen file's kind and playing time beside its size, a mark
// and a tooltip on each image-list line the player will not play (files added, and the files of
// an opened image, decoded to their ends), the image list's playing time in the status line, and
// one question before a write of files the player will not play, whose No writes nothing.
#include <gtest/gtest.h>

#include "tests/audio_media.h"
#include "tests/test_support.h"
#include "tests/ui/window_fixture.h"
#include "ui/window_texts.h"

namespace imagegen::ui {
namespace {

class WindowSongsTest : public WindowTest {
 protected:
  ListBox& List() { return *form_->imageListBox; }
  // Each row's mark and reason, as "-" for a row without a mark or "! reason".
  std::vector<std::string> Marks() {
    std::vector<std::string> marks;
    for (int row = 0; row < List().Count(); ++row)
      marks.push_back(List().RowMarked(row) ? "! " + Reason(row) : "-" + Reason(row));
    return marks;
  }
  // The row's tooltip without the whole line that it begins with when the list cuts the line.
  std::string Reason(int row) {
    std::string tip = List().RowToolTip(row);
    const std::string line = List().Line(row);
    if (tip.starts_with(line)) tip.erase(0, std::min(tip.size(), line.size() + 1));
    return tip;
  }
  static std::vector<uint8_t> Mp3Bytes() {
    return test::Bytes(std::string("ID3\x03\0\0\0\0\0\0", 10));
  }
  // a.ogg plays; b.ogg is an MP3 under an Ogg name; c.ogg is an Ogg Vorbis song cut in half.
  void MakeSoundAnMp3AndACutSong() {
    test::WriteFileBytes(InFolder("a.ogg"), test::OggVorbisTone(1, 22050, 1.5));
    test::WriteFileBytes(InFolder("b.ogg"), Mp3Bytes());
    std::vector<uint8_t> cut = test::OggVorbisTone(2, 44100, 3.0);
    cut.resize(cut.size() / 2);
    test::WriteFileBytes(InFolder("c.ogg"), cut);
  }
};

TEST_F(WindowSongsTest, MarksTheLinesThePlayerWillNotPlayWithTheReasonAsTooltip) {
  MakeSoundAnMp3AndACutSong();
  MainWindow& form = StartWindow();
  Click(Browser().addAllButton);

  ASSERT_EQ(3, List().Count());
  const std::vector<std::string> marks = Marks();
  EXPECT_EQ(marks[0], "-");
  EXPECT_EQ(marks[1],
            "! The player will not play this file: it is not Ogg Vorbis (it looks like MP3)");
  // Its pages before the cut hold its headers alone: no sound comes before the break.
  EXPECT_TRUE(
      marks[2].starts_with("! The player will not play this file: it is a damaged Ogg Vorbis "
                           "stream (it does not play: it is cut short: its last whole page "
                           "ends at byte "))
      << marks[2];
  // The mark stands beside the line: its text is the one it always was.
  const std::string line = List().Line(1);
  EXPECT_EQ(line, TestPlatform().ShownPath(form.List().Line(1)));
  EXPECT_TRUE(line.ends_with("b.ogg --> will be B_OGG002.OGG")) << line;

  // The marks go with their files as the list changes.
  List().SelectRows({1});
  List().PressKey(ListKey::moveUp);
  EXPECT_EQ(Marks()[0], marks[1]);
  EXPECT_EQ(Marks()[1], "-");
  List().SelectRows({0});
  List().PressKey(ListKey::remove);
  EXPECT_EQ(Marks(), (std::vector<std::string>{"-", marks[2]}));
  EXPECT_EQ(Text(form_->statusLine),
            "Playing time: 0:01.500 (1 file); 1 file will not play; smallest device: 512 KB");
}

// A damaged page in the middle of a stream: a file added is marked where it stops, and the same
// file opened from an image, decoded, is marked at the same time.
TEST_F(WindowSongsTest, AnOpenedImageIsDecodedAndItsSongsMarked) {
  test::WriteFileBytes(InFolder("a.ogg"), test::OggVorbisTone(1, 22050, 1.5));
  test::WriteFileBytes(InFolder("b.ogg"), Mp3Bytes());
  std::vector<uint8_t> damaged = test::OggVorbisTone(2, 44100, 3.0);
  damaged[damaged.size() * 2 / 3] ^= 0x5A;
  test::WriteFileBytes(InFolder("c.ogg"), damaged);
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  EXPECT_EQ(Text(form_->statusLine),
            "Playing time: 0:01.500 (1 file); 2 files will not play; smallest device: 512 KB");
  const std::string addedMark = Marks()[2];
  EXPECT_TRUE(addedMark.starts_with("! The player stops this file at 0:0")) << addedMark;
  EXPECT_TRUE(addedMark.ends_with(": a page is missing or damaged there")) << addedMark;
  dialogs_.saveAnswers.push_back(InFolder("songs.img"));
  Click(Writer().writeImageButton);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;

  const std::string fileInformation = Text(Browser().fileInfoLabel);
  dialogs_.openAnswers.push_back(InFolder("songs.img"));
  Click(form_->openImageItem);
  WaitForBackgroundWork();
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  ASSERT_EQ(3, List().Count());
  EXPECT_EQ(List().Line(1), "(in image) --> will be B_OGG002.OGG");
  const std::vector<std::string> marks = Marks();
  EXPECT_EQ(marks[0], "-");
  EXPECT_EQ(marks[1],
            "! The player will not play this file: it is not Ogg Vorbis (it looks like MP3)");
  EXPECT_EQ(marks[2], addedMark);
  const std::string status = Text(form_->statusLine);
  EXPECT_TRUE(status.starts_with("Opened ")) << status;
  EXPECT_TRUE(status.ends_with(
      "; Playing time: 0:01.500 (1 file); 2 files will not play; smallest device: 512 KB"))
      << status;
  EXPECT_EQ(Text(Browser().fileInfoLabel),
            fileInformation);  // the count of files decoded gone again
}

TEST_F(WindowSongsTest, SaysWhatPlaysAndAsksBeforeWritingWhatDoesNot) {
  test::WriteFileBytes(InFolder("a song.ogg"), test::OggVorbisTone(1, 22050, 1.5));
  test::WriteFileBytes(InFolder("b.ogg"), test::Bytes(std::string("ID3\x03\0\0\0\0\0\0", 10)));
  StartWindow();
  dialogs_.yesNoAfterwards.reset();
  Click(Firmware().noBootCode);

  ClickFile("a song.ogg");
  EXPECT_EQ(Text(Browser().songInfoLabel), "Ogg Vorbis, 0:01.500");
  ClickFile("b.ogg");
  EXPECT_EQ(Text(Browser().songInfoLabel), "Will not play: MP3");
  EXPECT_EQ(Browser().songInfoLabel->ToolTip(),
            "The player plays Ogg Vorbis files only; this file is not Ogg Vorbis (it looks like "
            "MP3)");
  EXPECT_NE(Text(Browser().fileSizeLabel), "");  // the size stays beside it

  dialogs_.yesNoAnswers.push_back(false);  // not converted as it is added
  Click(Browser().addAllButton);
  dialogs_.asked.clear();
  EXPECT_EQ(Text(form_->statusLine),
            "Playing time: 0:01.500 (1 file); 1 file will not play; smallest device: 512 KB");

  // No: nothing is asked further, nothing written, the list stays.
  dialogs_.yesNoAnswers.push_back(false);
  Click(Writer().writeImageButton);
  ASSERT_EQ(1u, dialogs_.asked.size());
  EXPECT_EQ(dialogs_.asked[0].text,
            "1 file on the image is not Ogg Vorbis, or is damaged, and will not play. Write "
            "anyway?");
  EXPECT_TRUE(dialogs_.saveAsked.empty());
  EXPECT_EQ(2, form_->imageListBox->Count());

  // Yes: the write goes on as ever.
  dialogs_.yesNoAnswers.push_back(true);
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  EXPECT_TRUE(Exists(InFolder("out.img_with_spare.img")));
  EXPECT_EQ(0, form_->imageListBox->Count());
  // The playing time gives way to what was written.
  EXPECT_EQ(Text(form_->statusLine).rfind("Wrote " + InFolder("out.img") + ", ", 0), 0u)
      << Text(form_->statusLine);
}

// A marked line's file is offered for conversion from the list's context menu: the chosen
// marked lines, or all marked lines when none of the chosen is marked.
TEST_F(WindowSongsTest, MarkedFilesAreOfferedForConversion) {
  MakeSoundAnMp3AndACutSong();
  MainWindow& form = StartWindow();
  dialogs_.yesNoAnswers.push_back(false);  // not converted as it is added
  Click(Browser().addAllButton);
  const auto pathOf = [&](int row) { return std::string(form.List().entry(row).path); };
  List().SelectRows({2});
  form.convertMarkedItem->Click();
  ASSERT_NE(form.Conversion(), nullptr);
  EXPECT_EQ(form.Conversion()->Inputs(), std::vector<std::string>{pathOf(2)});
  form.Conversion()->ClearInputs();
  List().SelectRows({0});
  form.convertMarkedItem->Click();
  EXPECT_EQ(form.Conversion()->Inputs(), (std::vector<std::string>{pathOf(1), pathOf(2)}));
  EXPECT_TRUE(dialogs_.shown.empty());

  List().SelectRows({1, 2});
  List().PressKey(ListKey::remove);
  form.convertMarkedItem->Click();
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_NE(std::string::npos, dialogs_.shown[0].text.find("No line of the image list is marked"));
}

}  // namespace
}  // namespace imagegen::ui
