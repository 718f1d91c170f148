// A listed song that changes on disk after it was added: the window reads it again before it
// shows what it knows of it or writes it, rather than keeping its old size and playing time.
#include <gtest/gtest.h>

#include "model/source_file.h"
#include "tests/audio_media.h"
#include "tests/test_support.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

TEST_F(WindowTest, ASongChangedOnDiskIsReadAgainBeforeItsFactsAreShownOrWritten) {
  test::WriteFileBytes(InFolder("a.ogg"), test::OggVorbisTone(1, 22050, 1.0));
  MakeFile("other.bin", 10);
  MainWindow& form = StartWindow();
  ClickFile("a.ogg");
  Click(Browser().addButton);
  EXPECT_TRUE(Text(form_->statusLine).starts_with("Playing time: 0:01.000 (1 file)"))
      << Text(form_->statusLine);

  const std::vector<uint8_t> longer = test::OggVorbisTone(1, 22050, 20.0);
  test::WriteFileBytes(InFolder("a.ogg"), longer);
  ClickFile("other.bin");  // any look at a file
  EXPECT_TRUE(Text(form_->statusLine).starts_with("Playing time: 0:20.000 (1 file)"))
      << Text(form_->statusLine);
  EXPECT_EQ(SectorCountForBytes(int64_t(longer.size())), form.List().entry(0).sectors);
  ClickFile("a.ogg");
  EXPECT_EQ("Ogg Vorbis, 0:20.000", Text(Browser().songInfoLabel));

  // Changed again just before a write: the write's question counts it as it is now.
  test::WriteFileBytes(InFolder("a.ogg"), {'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'n', 'g'});
  dialogs_.yesNoAnswers = {false};
  dialogs_.yesNoAfterwards.reset();
  Click(Firmware().noBootCode);
  Click(Writer().writeImageButton);
  ASSERT_EQ(1u, dialogs_.asked.size());
  EXPECT_EQ(
      "1 file on the image is not Ogg Vorbis, or is damaged, and will not play. Write anyway?",
      dialogs_.asked[0].text);
  EXPECT_EQ(1, form.List().entry(0).sectors);
}

}  // namespace
}  // namespace imagegen::ui
