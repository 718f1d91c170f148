// Browsing, the file information, adding files and writing the image from the window.
#include "os/directory.h"
#include "os/user_folders.h"
#include "tests/ui/window_fixture.h"
#include "ui/platform/elided_path.h"

namespace imagegen::ui {
namespace {

using Names = std::vector<std::string>;

// Adds one helper to the shared window fixture: a device so small that files of a few dozen
// sectors fill it, which the tests of refused files rely on.
class WindowFilesTest : public WindowTest {
 protected:
  // 64 KB with 512-byte blocks: 93 free sectors with an empty list.
  void ChooseSmallDevice() {
    Device().blockSizeChoice->SetItemIndex(0);
    Choose(Device().sizeChoice, 7);
    // Callers work out their file sizes from these 93 sectors, so a change in the layout shows up
    // here first. A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(form_->Layout().freeSectors, 93);
  }
};

// The files are created out of order, beside a dot file and a folder, so the expected list shows
// both the sorting and what is left out.
TEST_F(WindowFilesTest, FileListShowsVisibleFilesSortedWithoutRegardToCase) {
  MakeFile("b.ogg", 1);
  MakeFile("A.ogg", 1);
  MakeFile(".hidden", 1);
  MakeFolder("sub");
  StartWindow();
  auto& files = *Browser().fileList;
  EXPECT_EQ(files.Names(), (Names{"A.ogg", "b.ogg"}));

  // Opening a folder re-reads the file list: no file chosen, fileInfoLabel keeps its text.
  ClickFile("A.ogg");
  ASSERT_EQ(Text(Browser().fileInfoLabel), InFolder("A.ogg"));
  Browser().folderList->SetDirectory(Folder() + "/sub");
  EXPECT_EQ(files.Directory(), InFolder("sub"));
  // Changing the folder in the window also changes the working directory of the whole process, so
  // relative paths resolve against "sub" from here on.
  EXPECT_EQ(std::filesystem::current_path(), folder_ / "sub");
  EXPECT_EQ(files.Count(), 0);
  EXPECT_EQ(Text(Browser().fileInfoLabel), InFolder("A.ogg"));
  EXPECT_EQ(Text(Browser().fileSizeLabel), "");
}

TEST_F(WindowFilesTest, DoubleClickOnASubfolderOpensIt) {
  MakeFolder("sub");
  MakeFile("a.ogg", 1);
  StartWindow();
  auto& folders = *Browser().folderList;
  // The chain from the root down to the working directory, which is current, then "sub".
  const int sub = folders.Count() - 1;
  // Rows are indented by depth, so the leading spaces are stripped before the name is compared.
  // With one subfolder, "sub" is the last row and the working directory is the row above it.
  ASSERT_EQ(folders.Line(sub).substr(folders.Line(sub).find_first_not_of(' ')), "sub");
  EXPECT_EQ(folders.CurrentRow(), sub - 1);
  folders.Open(sub);
  EXPECT_EQ(folders.Directory(), InFolder("sub"));
  // The current row is asked for again, because opening a folder moves it: before the call it was
  // the row above "sub".
  EXPECT_EQ(folders.Line(folders.CurrentRow()).find("sub") != std::string::npos, true);
  EXPECT_EQ(Browser().fileList->Directory(), InFolder("sub"));
  EXPECT_EQ(Browser().fileList->Count(), 0);
}

TEST_F(WindowFilesTest, FileInformationShowsSizeAndFit) {
  MakeFile("song.ogg", 1048576);
  MakeFile("empty.ogg", 0);
  StartWindow();
  ClickFile("song.ogg");
  EXPECT_EQ(Text(Browser().fileInfoLabel), InFolder("song.ogg"));
  // 1048576 bytes / 512 = 2048 sectors, shown as 1.0M.
  EXPECT_EQ(Text(Browser().fileSizeLabel), "Size: 1.0M (2048 sectors) (fits to device)");

  ClickFile("empty.ogg");
  EXPECT_EQ(Text(Browser().fileInfoLabel), InFolder("empty.ogg"));
  // An empty file gets no size text at all, neither a zero size nor a remark on whether it fits.
  EXPECT_EQ(Text(Browser().fileSizeLabel), "");

  // The skip ends the test here, so the checks above have run on every machine and only the
  // decimal comma depends on an installed locale.
  if (!UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // 2048 sectors against 93 free ones turns the remark into "does not fit".
  ChooseSmallDevice();
  ClickFile("song.ogg");
  EXPECT_EQ(Text(Browser().fileSizeLabel), "Size: 1,0M (2048 sectors) (does not fit to device)");
}

// ElidePathMiddle is given a predicate that says whether a text fits. Here the predicate counts
// bytes, so the results depend on no font.
TEST(ElidePathMiddle, DropsMiddleFoldersFirstThenTheNamesBeginning) {
  struct Case {
    const char* path;
    size_t room;  // in bytes, the ellipsis taking three
    const char* shown;
  };
  // The first path has 34 bytes and stays whole at 34. At 33, "user" (4 bytes) gives way to the
  // ellipsis (3), which just fits. At 15 only "/07 Song.ogg" (12) is left behind the ellipsis, and
  // at 11 the name itself loses its beginning. In the last case the result takes 7 bytes: one more
  // byte would fit in 8, but it would be the second half of a two-byte letter.
  const Case cases[] = {
      {"/home/user/Music/Album/07 Song.ogg", 34, "/home/user/Music/Album/07 Song.ogg"},
      {"/home/user/Music/Album/07 Song.ogg", 33, "/home/\u2026/Music/Album/07 Song.ogg"},
      {"/home/user/Music/Album/07 Song.ogg", 28, "/home/\u2026/Album/07 Song.ogg"},
      {"/home/user/Music/Album/07 Song.ogg", 22, "/home/\u2026/07 Song.ogg"},
      {"/home/user/Music/Album/07 Song.ogg", 15, "\u2026/07 Song.ogg"},
      {"/home/user/Music/Album/07 Song.ogg", 11, "\u2026Song.ogg"},
      {"C:\\Users\\me\\Album\\07 Song.ogg", 24, "C:\\\u2026\\Album\\07 Song.ogg"},
      {"/a/\u00e9t\u00e9.ogg", 8, "\u2026.ogg"},  // never half a character
  };
  for (const Case& c : cases) {
    const std::string shown =
        ElidePathMiddle(c.path, [&](const std::string& text) { return text.size() <= c.room; });
    EXPECT_EQ(shown, c.shown) << c.path << " in " << c.room;
  }
}

// The status line after a write names the image and the firmware: shortened as one path, the
// firmware's name would read as the image's.
TEST(ElidePathMiddle, ASentencesPathsLoseTheirOwnMiddleFoldersNeverEachOthers) {
  // Whole, this is 103 bytes, so each room below forces some shortening.
  const std::string sentence =
      "Wrote /home/user/out/player.img, with the player firmware /home/user/firmware/rp_spi.img "
      "(SHA-256 0123)";
  // With both paths cut to their first folder and name the sentence takes 88 bytes, which fits 95.
  // Keeping "firmware/" makes it 97, which fits 100. For 60 even the 88 are too many, so the text
  // is cut from the front, to exactly 60 bytes, and the firmware's path is whole again.
  const struct {
    size_t room;
    const char* shown;
  } cases[] = {
      {95,
       "Wrote /home/\u2026/player.img, with the player firmware /home/\u2026/rp_spi.img "
       "(SHA-256 0123)"},
      {100,
       "Wrote /home/\u2026/player.img, with the player firmware /home/\u2026/firmware/"
       "rp_spi.img (SHA-256 0123)"},
      // Too narrow for both: the end, behind an ellipsis that says the beginning is missing.
      {60, "\u2026er firmware /home/user/firmware/rp_spi.img (SHA-256 0123)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(
        ElidePathMiddle(sentence, [&](const std::string& text) { return text.size() <= c.room; }),
        c.shown)
        << "in " << c.room;
  }
  // With drive letters and backslashes: 98 bytes whole, and 89 once the first path has lost its
  // folders, so the second path stays complete within 90.
  EXPECT_EQ(ElidePathMiddle("Wrote C:\\Users\\me\\out\\player.img with the player firmware "
                            "C:\\Users\\me\\fw\\rp_spi.img (SHA-256 0123)",
                            [](const std::string& text) { return text.size() <= 90; }),
            "Wrote C:\\\u2026\\player.img with the player firmware C:\\Users\\me\\fw\\"
            "rp_spi.img (SHA-256 0123)");
}

TEST_F(WindowFilesTest, ALongPathLosesItsMiddleFoldersAndIsWholeInTheTooltip) {
  // The native separator is a wide character on Windows, hence the cast before it is joined to
  // narrow strings.
  const char separator = char(std::filesystem::path::preferred_separator);
  std::string deep;
  for (int i = 0; i < 8; ++i) deep += "folder number " + std::to_string(i) + separator;
  deep += "Album";
  std::filesystem::create_directories(folder_ / deep);
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before the window lists the folder.
  std::ofstream(InFolder(deep + separator + "07 Song.ogg"), std::ios::binary) << "x";
  StartWindow();
  auto& info = *Browser().fileInfoLabel;
  // A path that fits is shown unchanged and needs no tooltip.
  info.SetText("/a/b.ogg");
  EXPECT_EQ(info.ShownText(), "/a/b.ogg");
  EXPECT_EQ(info.ToolTip(), "");

  // The folder has to be opened first, because ClickFile chooses from the files listed at that
  // moment.
  Browser().folderList->SetDirectory(InFolder(deep));
  ClickFile("07 Song.ogg");
  const std::string full = InFolder(deep + separator + "07 Song.ogg");
  const std::string shown = info.ShownText();
  EXPECT_EQ(info.Text(), full);
  EXPECT_EQ(info.ToolTip(), full);
  // Measured with the label's own text width, so the test holds for whatever font is in use.
  EXPECT_LE(info.TextWidth(shown), info.Bounds().width) << shown;
  EXPECT_LE(info.Bounds().Right(), Find<Button>("AddAll").Bounds().left);
  const std::string end = std::string(1, separator) + "Album" + separator + "07 Song.ogg";
  ASSERT_GE(shown.size(), end.size());
  EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << shown;
  EXPECT_NE(shown.find("\u2026"), std::string::npos) << shown;
  // What stands before the ellipsis must be the unaltered beginning of the full path; rfind at
  // position 0 is a "starts with" test.
  EXPECT_EQ(full.rfind(shown.substr(0, shown.find("\u2026")), 0), 0u) << shown;

  // The tooltip goes with the path.
  DoubleClickFile("07 Song.ogg");
  EXPECT_EQ(info.ShownText(), "");
  EXPECT_EQ(info.ToolTip(), "");
}

TEST_F(WindowFilesTest, AddAllStopsAtTheFirstFileThatDoesNotFit) {
  // Each file takes 30 sectors: three use 90 of the 93, and the 3 left cannot hold d.ogg.
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 30 * 512);
  MainWindow& form = StartWindow();
  ChooseSmallDevice();
  Click(Browser().addAllButton);
  EXPECT_EQ(form.List().count(), 3);
  auto& lines = *form_->imageListBox;
  ASSERT_EQ(lines.Count(), 3);
  EXPECT_EQ(lines.Line(2), os::JoinPath(Folder(), "c.ogg") + " --> will be C_OGG003.OGG");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text,
            "Not enough space on device\rd.ogg was not added; 3 files before it were added.");
  // Running out of space is reported as a notice, not as an error, and the three files already
  // added stay in the list.
  EXPECT_FALSE(dialogs_.shown[0].error);
  EXPECT_EQ(Title(), "2 - Image Generator");
}

// A refusal is shown with its reason however the file came: double-clicked or dropped.
TEST_F(WindowFilesTest, AFileThatDoesNotFitIsRefusedWithItsReason) {
  // 200 sectors cannot fit even into the empty device with its 93 free ones.
  MakeFile("big.ogg", 200 * 512);
  MainWindow& form = StartWindow();
  ChooseSmallDevice();
  DoubleClickFile("big.ogg");
  form_->imageListBox->DropPaths({Folder() + "/big.ogg"});
  EXPECT_EQ(form.List().count(), 0);
  // One dialog for each way of adding, both with the same text.
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  for (const auto& shown : dialogs_.shown) EXPECT_EQ(shown.text, "Not enough space on device");
}

TEST_F(WindowFilesTest, DoubleClickAddsTheChosenFileAndPaintsItsSpan) {
  MakeFile("one.ogg", 2048 * 512);
  MainWindow& form = StartWindow();
  DoubleClickFile("one.ogg");
  ASSERT_EQ(form.List().count(), 1);
  EXPECT_EQ(form.List().entry(0).sectors, 2048);
  EXPECT_EQ(Text(Browser().fileInfoLabel), "");
  EXPECT_EQ(Title(), "Image Generator");
  // 1037822 sectors / 2048 sectors per MB = 506.75.
  EXPECT_EQ(Text(form_->freeSpaceLabel), "Free Space: 1037822 sectors (506.75 MB)");
  // The root directory and the file in green over columns 4 and 5.
  const RgbBitmap bar = form_->usageBar->Shown();
  // Column 3 is the last blue one before the green span, and column 6 the first in the pale green
  // of free space. Checking both neighbours pins the span to exactly two columns.
  EXPECT_EQ(bar.At(3, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(bar.At(4, 0), (Rgb{0, 128, 0}));
  EXPECT_EQ(bar.At(5, 19), (Rgb{0, 128, 0}));
  EXPECT_EQ(bar.At(6, 0), (Rgb{239, 255, 239}));
}

// A recomputation draws the listed files as adding them drew them, whatever setting caused it:
// the boot sector and FAT blue, the root directory and the files green.
TEST_F(WindowFilesTest, RecomputationKeepsTheListedFilesGreen) {
  MakeFile("one.ogg", 2048 * 512);
  StartWindow();
  DoubleClickFile("one.ogg");
  const RgbBitmap added = form_->usageBar->Shown();
  ASSERT_EQ(added.At(4, 0), (Rgb{0, 128, 0}));

  // Two clicks bring the box back to its first state but recompute the layout each time, so the
  // bar must end up pixel for pixel as it was.
  Click(Device().forceFatStart);
  Click(Device().forceFatStart);
  EXPECT_TRUE(form_->usageBar->Shown() == added) << "after the force-start box, twice";
  Choose(Device().sizeChoice, 21);
  Choose(Device().sizeChoice, 20);
  EXPECT_TRUE(form_->usageBar->Shown() == added) << "after a size and back";

  // On a device twice the size the FAT grows and the file shrinks to one column, still green.
  Choose(Device().sizeChoice, 21);
  const RgbBitmap larger = form_->usageBar->Shown();
  EXPECT_EQ(larger.At(3, 0), (Rgb{0, 0, 255}));
  EXPECT_EQ(larger.At(4, 19), (Rgb{0, 128, 0}));
  EXPECT_EQ(larger.At(5, 0), (Rgb{239, 255, 239}));
}

// An empty optional queued as an answer stands for a dialog closed with Cancel.
TEST_F(WindowFilesTest, CancelledDialogsChangeNothing) {
  MakeFile("a.ogg", 10);
  MainWindow& form = StartWindow();
  Click(Browser().addAllButton);
  dialogs_.saveAnswers.push_back(std::nullopt);
  Click(Writer().writeImageButton);
  ASSERT_EQ(dialogs_.saveAsked.size(), 1u);
  EXPECT_EQ(dialogs_.saveAsked[0].fileName,
            InDialogFolder(os::UserDocumentsFolder(), "kt5428.img"));
  EXPECT_EQ(dialogs_.saveAsked[0].filter, "Binary File (data area only)|*.img");
  EXPECT_EQ(form.List().count(), 1);
  EXPECT_FALSE(Exists(Folder() + "/kt5428.img"));

  dialogs_.openAnswers.push_back(std::nullopt);
  // A choice other than the custom boot file is set first, so that the cancelled dialog can be
  // seen to leave it alone.
  Click(Firmware().noBootCode);
  Click(Firmware().chooseBootFileButton);
  EXPECT_EQ(dialogs_.openAsked.at(0).filter, "Rom Image Files|*.img");
  EXPECT_TRUE(Checked(Firmware().noBootCode));
  EXPECT_EQ(EditText(Firmware().bootFileEdit), "myplayercode.img");

  // Choosing a file fills the edit field and also switches the boot choice to custom. The file is
  // never created here, so choosing it does not depend on its existence.
  dialogs_.openAnswers.push_back(Folder() + "/boot.img");
  Click(Firmware().chooseBootFileButton);
  EXPECT_TRUE(Checked(Firmware().customBootCode));
  EXPECT_EQ(EditText(Firmware().bootFileEdit), Folder() + "/boot.img");
}

TEST_F(WindowFilesTest, WriteImageFileWritesThreeFilesAndEmptiesTheList) {
  MakeFile("a.ogg", 1000);
  MakeFile("b.ogg", 3000);
  MainWindow& form = StartWindow();
  // Without boot code the write needs no player firmware, which would otherwise have to be found
  // first.
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  const std::string image = Folder() + "/out";  // used as typed, without an extension
  dialogs_.saveAnswers.push_back(image);
  Click(Writer().writeImageButton);
  // The streamed text is evaluated only if the check fails, and then shown has an element 0.
  EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  EXPECT_TRUE(Exists(image));
  // Both extra names are made by appending to the name as typed: "out" gives "out.report.txt" and
  // "out_with_spare.img".
  EXPECT_TRUE(Exists(image + ".report.txt"));
  EXPECT_TRUE(Exists(image + "_with_spare.img"));
  EXPECT_EQ(form.List().count(), 0);
  EXPECT_EQ(form_->imageListBox->Count(), 0);
  EXPECT_EQ(Title(), "Image Generator");
  EXPECT_EQ(Text(Browser().fileInfoLabel), "");
  EXPECT_EQ(form.Layout().nextFreeSector, 8706);  // the layout of an empty list
  EXPECT_EQ(form.Writer().imageSaveDialog.fileName, image);
  EXPECT_EQ(Text(form_->statusLine),
            "Wrote " + image + ", out.report.txt and out_with_spare.img: 2 files, 4000 bytes");
}

// The save dialog's picture does not stay on the window while the image is written: the window
// is painted after the dialog has closed and before the first output file is made.
TEST_F(WindowFilesTest, TheWindowIsPaintedBetweenTheSaveDialogAndTheWrite) {
  MakeFile("a.ogg", 1000);
  MainWindow& form = StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  // Counts the entries directly in the test folder. The image is written there too, so the count
  // grows with the first output file.
  const auto entries = [this] {
    return std::distance(std::filesystem::directory_iterator(folder_),
                         std::filesystem::directory_iterator());
  };
  const auto before = entries();
  std::vector<bool> untouched;  // for each paint after the dialog: no output file yet
  // Paints before the save dialog was asked for are ignored; the others record whether the folder
  // still has its old number of entries.
  form.PlatformWindow().OnPainted = [&] {
    if (!dialogs_.saveAsked.empty()) untouched.push_back(entries() == before);
  };
  dialogs_.saveAnswers.push_back(InFolder("out.img"));
  Click(Writer().writeImageButton);
  // The callback refers to local variables of this test, so it is detached before they go out of
  // scope and a later paint could use them.
  form.PlatformWindow().OnPainted = nullptr;
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  // Must stop the test here, since front() on an empty vector is undefined.
  ASSERT_FALSE(untouched.empty()) << "not painted during the write";
  // Only the first paint counts; later ones may well see output files.
  EXPECT_TRUE(untouched.front()) << "first painted after the write had begun";
}

TEST_F(WindowFilesTest, AFailedWriteKeepsTheListAndShowsTheError) {
  MakeFile("a.ogg", 1000);
  MainWindow& form = StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);
  // The parent folders do not exist, so the output file cannot be opened.
  dialogs_.saveAnswers.push_back(Folder() + "/missing/deeper/out.img");  // nothing to make it in
  Click(Writer().writeImageButton);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].text.rfind("File not found", 0), 0u) << dialogs_.shown[0].text;
  // Unlike after a successful write, the list stays filled, so the user can try again under
  // another name.
  EXPECT_EQ(form.List().count(), 1);
  EXPECT_EQ(form_->imageListBox->Count(), 1);
}

}  // namespace
}  // namespace imagegen::ui
