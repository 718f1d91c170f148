// Browsing, the file information, adding files and writing the image from the window.
#include <QFileInfo>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

bool Exists(const std::string& path) { return QFileInfo::exists(QString::fromStdString(path)); }

// 64 KB with 512-byte blocks: 93 free sectors with an empty list.
void ChooseSmallDevice(TForm1& form) {
  form.ComboBox1->SetItemIndex(7);
  form.ComboBox2->SetItemIndex(0);
  form.ComboBox1->OnChange();
  ASSERT_EQ(form.Layout().freeSectors, 93);
}

TEST_F(WindowTest, FileListShowsVisibleFilesSortedWithoutRegardToCase) {
  MakeFile("b.ogg", 1);
  MakeFile("A.ogg", 1);
  MakeFile(".hidden", 1);
  QDir(folder_.path()).mkdir("sub");
  TForm1& form = StartWindow();
  EXPECT_EQ(form.FileListBox1->Names(), QStringList({"A.ogg", "b.ogg"}));

  // Opening a folder re-reads the file list: no file chosen, Label12 keeps its text.
  ClickFile("A.ogg");
  ASSERT_EQ(form.Label12->text().toStdString(), Folder() + "/A.ogg");
  form.DirectoryListBox1->SetDirectory(folder_.path() + "/sub");
  EXPECT_EQ(form.FileListBox1->Directory(), folder_.path() + "/sub");
  EXPECT_EQ(QDir::currentPath(), folder_.path() + "/sub");
  EXPECT_EQ(form.FileListBox1->count(), 0);
  EXPECT_EQ(form.Label12->text().toStdString(), Folder() + "/A.ogg");
  EXPECT_EQ(form.Label13->text(), "");
}

TEST_F(WindowTest, DoubleClickOnASubfolderOpensIt) {
  QDir(folder_.path()).mkdir("sub");
  MakeFile("a.ogg", 1);
  TForm1& form = StartWindow();
  TDirectoryListBox* folders = form.DirectoryListBox1;
  const QAbstractItemModel* lines = folders->model();
  // The chain from the root down to the working directory, which is current, then "sub".
  const QModelIndex sub = lines->index(lines->rowCount() - 1, 0);
  ASSERT_EQ(sub.data().toString().trimmed(), "sub");
  EXPECT_EQ(folders->currentIndex().row(), sub.row() - 1);
  // As a user double-clicks: the first click's press and release, then the second press that
  // the system reports as a double click.
  const QPoint point = folders->visualRect(sub).center();
  QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, point);
  QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, point);
  EXPECT_EQ(folders->Directory(), folder_.path() + "/sub");
  EXPECT_EQ(folders->currentIndex().data().toString().trimmed(), "sub");
  EXPECT_EQ(form.FileListBox1->Directory(), folder_.path() + "/sub");
  EXPECT_EQ(form.FileListBox1->count(), 0);
}

TEST_F(WindowTest, FileInformationShowsSizeAndFit) {
  MakeFile("song.ogg", 1048576);
  MakeFile("empty.ogg", 0);
  TForm1& form = StartWindow();
  ClickFile("song.ogg");
  EXPECT_EQ(form.Label12->text().toStdString(), Folder() + "/song.ogg");
  EXPECT_EQ(form.Label13->text(), "Size: 1.0M (2048 sectors) (fits to device)");

  ClickFile("empty.ogg");
  EXPECT_EQ(form.Label12->text().toStdString(), Folder() + "/empty.ogg");
  EXPECT_EQ(form.Label13->text(), "");

  if (!UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma is installed";
  ChooseSmallDevice(form);
  ClickFile("song.ogg");
  EXPECT_EQ(form.Label13->text(), "Size: 1,0M (2048 sectors) (does not fit to device)");
}

TEST_F(WindowTest, ClickingTheFirstFileOfAFreshListChoosesIt) {
  MakeFile("first.ogg", 512);
  TForm1& form = StartWindow();
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  // Taking the keyboard focus gives the first item the focus without selecting it.
  form.FileListBox1->setFocus();
  ClickFile("first.ogg");
  EXPECT_EQ(form.Label12->text().toStdString(), Folder() + "/first.ogg");
  EXPECT_EQ(form.Label13->text(), "Size: 0.0M (1 sectors) (fits to device)");
}

TEST_F(WindowTest, AddAllStopsAtTheFirstFileThatDoesNotFit) {
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 30 * 512);
  TForm1& form = StartWindow();
  ChooseSmallDevice(form);
  Click(form.AddAll);
  EXPECT_EQ(form.List().count(), 3);
  ASSERT_EQ(form.ListBox1->count(), 3);
  EXPECT_EQ(form.ListBox1->Line(2).toStdString(), Folder() + "/c.ogg --> will be C_OGG003.OGG");
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0].text, "Not enough space on device");
  EXPECT_FALSE(dialogs_.shown[0].error);
  EXPECT_EQ(form.windowIconText(), "2 - Image Generator");
}

TEST_F(WindowTest, DoubleClickAddsTheChosenFile) {
  MakeFile("one.ogg", 700);
  TForm1& form = StartWindow();
  ClickFile("one.ogg");
  QTest::mouseDClick(
      form.FileListBox1->viewport(), Qt::LeftButton, {},
      form.FileListBox1->visualRect(form.FileListBox1->model()->index(0, 0)).center());
  ASSERT_EQ(form.List().count(), 1);
  EXPECT_EQ(form.List().entry(0).sectors, 2);
  EXPECT_EQ(form.Label12->text(), "");
  EXPECT_EQ(form.windowIconText(), "Image Generator");
}

TEST_F(WindowTest, CancelledDialogsChangeNothing) {
  MakeFile("a.ogg", 10);
  TForm1& form = StartWindow();
  Click(form.AddAll);
  dialogs_.saveAnswers.push_back(std::nullopt);
  Click(form.ExportImage);
  ASSERT_EQ(dialogs_.saveAsked.size(), 1u);
  EXPECT_EQ(dialogs_.saveAsked[0].fileName, "kt5428.img");
  EXPECT_EQ(dialogs_.saveAsked[0].filter, "Binary File (data area only)|*.img");
  EXPECT_EQ(form.List().count(), 1);
  EXPECT_FALSE(Exists(Folder() + "/kt5428.img"));

  dialogs_.openAnswers.push_back(std::nullopt);
  Click(form.emptyBoot);
  Click(form.Button4);
  EXPECT_EQ(dialogs_.openAsked.at(0).filter, "Rom Image Files|*.img");
  EXPECT_TRUE(form.emptyBoot->isChecked());
  EXPECT_EQ(form.imgfilename->text(), "myplayercode.img");

  dialogs_.openAnswers.push_back(Folder() + "/boot.img");
  Click(form.Button4);
  EXPECT_TRUE(form.bootFile->isChecked());
  EXPECT_EQ(form.imgfilename->text().toStdString(), Folder() + "/boot.img");
}

TEST_F(WindowTest, WriteImageFileWritesThreeFilesAndEmptiesTheList) {
  MakeFile("a.ogg", 1000);
  MakeFile("b.ogg", 3000);
  TForm1& form = StartWindow();
  Click(form.emptyBoot);
  Click(form.AddAll);
  const std::string image = Folder() + "/out";  // used as typed, without an extension
  dialogs_.saveAnswers.push_back(image);
  Click(form.ExportImage);
  EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown[0].text;
  EXPECT_TRUE(Exists(image));
  EXPECT_TRUE(Exists(image + ".report.txt"));
  EXPECT_TRUE(Exists(image + "_with_spare.img"));
  EXPECT_EQ(form.List().count(), 0);
  EXPECT_EQ(form.ListBox1->count(), 0);
  EXPECT_EQ(form.windowIconText(), "Image Generator");
  EXPECT_EQ(form.Label12->text(), "");
  EXPECT_EQ(form.Layout().nextFreeSector, 8706);  // the layout of an empty list
  EXPECT_EQ(form.SaveDialog1.FileName, image);
}

TEST_F(WindowTest, AFailedWriteKeepsTheListAndShowsTheError) {
  MakeFile("a.ogg", 1000);
  TForm1& form = StartWindow();
  Click(form.emptyBoot);
  Click(form.AddAll);
  dialogs_.saveAnswers.push_back(Folder() + "/missing/out.img");
  Click(form.ExportImage);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].text.rfind("File not found", 0), 0u) << dialogs_.shown[0].text;
  EXPECT_EQ(form.List().count(), 1);
  EXPECT_EQ(form.ListBox1->count(), 1);
}

}  // namespace
}  // namespace imagegen::ui
