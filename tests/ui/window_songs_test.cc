// What the window says of songs: the chosen file's kind and playing time beside its size, the
// image list's playing time in the status line, and one question before a write of files the
// player will not play, whose No writes nothing.
#include <gtest/gtest.h>

#include "tests/audio_media.h"
#include "tests/test_support.h"
#include "tests/ui/window_fixture.h"
#include "ui/window_texts.h"

namespace imagegen::ui {
namespace {

class WindowSongsTest : public WindowTest {};

TEST_F(WindowSongsTest, SaysWhatPlaysAndAsksBeforeWritingWhatDoesNot) {
  test::WriteFileBytes(InFolder("a song.ogg"), test::OggVorbisTone(1, 22050, 1.5));
  test::WriteFileBytes(InFolder("b.ogg"), test::Bytes(std::string("ID3\x03\0\0\0\0\0\0", 10)));
  StartWindow();
  dialogs_.yesNoAfterwards.reset();
  Click("emptyBoot");

  ClickFile("a song.ogg");
  EXPECT_EQ(Text("songInfo"), "Ogg Vorbis, 0:01.500");
  ClickFile("b.ogg");
  EXPECT_EQ(Text("songInfo"), "Will not play: MP3");
  EXPECT_EQ(Find<Label>("songInfo").ToolTip(),
            "The player plays Ogg Vorbis files only; this file is not Ogg Vorbis (it looks like "
            "MP3)");
  EXPECT_NE(Text("Label13"), "");  // the size stays beside it

  Click("AddAll");
  EXPECT_EQ(Text("Label14"),
            "Playing time: 0:01.500 (1 file); 1 file will not play; smallest device: 512 KB");

  // No: nothing is asked further, nothing written, the list stays.
  dialogs_.yesNoAnswers.push_back(false);
  Click("ExportImage");
  ASSERT_EQ(1u, dialogs_.asked.size());
  EXPECT_EQ(dialogs_.asked[0].text,
            "1 file on the image is not Ogg Vorbis, or is damaged, and will not play. Write "
            "anyway?");
  EXPECT_TRUE(dialogs_.saveAsked.empty());
  EXPECT_EQ(2, Find<ListBox>("ListBox1").Count());

  // Yes: the write goes on as ever.
  dialogs_.yesNoAnswers.push_back(true);
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click("ExportImage");
  EXPECT_TRUE(Exists(InFolder("out.img_with_spare.img")));
  EXPECT_EQ(0, Find<ListBox>("ListBox1").Count());
  // The playing time gives way to what was written.
  EXPECT_EQ(Text("Label14").rfind("Wrote " + InFolder("out.img") + ", ", 0), 0u) << Text("Label14");
}

}  // namespace
}  // namespace imagegen::ui
