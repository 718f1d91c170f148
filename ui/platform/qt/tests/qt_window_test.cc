// The window on Qt: what the mouse, the keyboard, the task bar and the painting do there.
#include "ui/platform/qt/qt_window.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QTest>
#include <QToolTip>
#include <thread>

#include "tests/ui/window_fixture.h"
#include "ui/platform/qt/qt_controls.h"

namespace imagegen::ui {
namespace {

class QtWindowTest : public WindowTest {
 protected:
  QMainWindow* MainWidget() { return dynamic_cast<QtWindow&>(form_->PlatformWindow()).Widget(); }
  template <class Widget = QWidget>
  Widget* W(const std::string& name) {
    auto* widget = dynamic_cast<Widget*>(form_->PlatformWindow().FindControl(name));
    if (!widget) throw std::runtime_error("no Qt widget " + name);
    return widget;
  }
  // Clicks the middle of a list view's line as the user does.
  static void ClickLine(QListView* list, int row, bool twice = false) {
    const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
    // The second press of a double click comes as a double-click event.
    if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
  }
  // Shows the window over a folder of one file, gives the file list the keyboard focus (which
  // gives its first line the focus without choosing it) and clicks that line; returns the list.
  QListView* ShowAndClickTheOnlyFile(const std::string& name) {
    MakeFile(name, 512);
    StartWindow();
    MainWidget()->show();
    EXPECT_TRUE(QTest::qWaitForWindowActive(MainWidget()));
    auto* files = W<QListView>("FileListBox1");
    files->setFocus();
    ClickLine(files, 0);
    return files;
  }
};

TEST_F(QtWindowTest, TheTitleIsTheTaskBarNameAndTheWindowHasAFixedSize) {
  StartWindow();
  EXPECT_EQ(MainWidget()->windowIconText(), "Image Generator");
  EXPECT_EQ(MainWidget()->windowTitle(),
            "KT5428B/KT5428C Pre-Programmed Player Image File Generator");
  EXPECT_EQ(MainWidget()->centralWidget()->size(), QSize(846, 494));
  EXPECT_EQ(MainWidget()->minimumSize(), MainWidget()->maximumSize());
  TestPlatform().SetTitle("3 - Image Generator");
  EXPECT_EQ(MainWidget()->windowIconText(), "3 - Image Generator");
  EXPECT_EQ(W<QLabel>("Label12")->font().pixelSize(), 11);
  EXPECT_TRUE(W<QLabel>("Label12")->font().bold());
}

TEST_F(QtWindowTest, ClickingTheFirstFileOfAFreshListChoosesIt) {
  ShowAndClickTheOnlyFile("first.ogg");
  EXPECT_EQ(Text("Label12"), Folder() + "/first.ogg");
  EXPECT_EQ(Text("Label13"), "Size: 0.0M (1 sectors) (fits to device)");
}

TEST_F(QtWindowTest, MouseDoubleClicksOpenAFolderAndAddAFile) {
  MakeFolder("sub");
  MakeFile("one.ogg", 700);
  MainWindow& form = StartWindow();
  ClickLine(W<QListView>("FileListBox1"), 0, true);
  ASSERT_EQ(form.List().count(), 1);
  EXPECT_EQ(form.List().entry(0).sectors, 2);

  auto* folders = W<QListView>("DirectoryListBox1");
  ClickLine(folders, folders->model()->rowCount() - 1, true);
  EXPECT_EQ(Find<DirectoryListBox>("DirectoryListBox1").Directory(), Folder() + "/sub");
  EXPECT_EQ(folders->currentIndex().data().toString().trimmed(), "sub");
  EXPECT_EQ(Find<FileListBox>("FileListBox1").Directory(), Folder() + "/sub");
}

// The toolkit's own clicks and keys choose several files: Shift+click a range, Ctrl+click one
// more or less, Ctrl+A all; Enter then adds every chosen file.
TEST_F(QtWindowTest, ShiftCtrlClicksAndCtrlAChooseSeveralFilesThatEnterAdds) {
  for (const char* name : {"a.ogg", "b.ogg", "c.ogg", "d.ogg"}) MakeFile(name, 1);
  MainWindow& form = StartWindow();
  MainWidget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(MainWidget()));
  auto* files = W<QListView>("FileListBox1");
  files->setFocus();
  const auto point = [&](int row) {
    return files->visualRect(files->model()->index(row, 0)).center();
  };
  QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, point(0));
  QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ShiftModifier, point(2));
  QTest::mouseClick(files->viewport(), Qt::LeftButton, Qt::ControlModifier, point(1));
  EXPECT_EQ(Find<FileListBox>("FileListBox1").ChosenRows(), (std::vector<int>{0, 2}));
  QTest::keyClick(files, Qt::Key_Return);
  ASSERT_EQ(form.List().count(), 2);
  EXPECT_EQ(std::string(form.List().entry(1).path), Folder() + "/c.ogg");

  QTest::keyClick(files, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Find<FileListBox>("FileListBox1").ChosenRows(), (std::vector<int>{0, 1, 2, 3}));
}

// A file the player will not play: its line shows the red mark before its text, and pointing at
// the line shows the reason in Qt's own tooltip.
TEST_F(QtWindowTest, AMarkedLineShowsTheMarkAndItsToolTip) {
  MakeFile("words.ogg", 700);
  StartWindow();
  MainWidget()->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(MainWidget()));
  Click("AddAll");
  auto* list = W<QListView>("ListBox1");
  const QRect line = list->visualRect(list->model()->index(0, 0));
  ASSERT_TRUE(line.isValid());

  const QImage shown = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int red = 0;
  for (int x = line.left(); x < line.left() + 20; ++x)
    red += shown.pixel(x, line.center().y()) == qRgb(0xD0, 0x20, 0x20);
  EXPECT_GE(red, 4);  // the mark's middle row: red on both sides of the exclamation mark

  QHelpEvent help(QEvent::ToolTip, line.center(), list->viewport()->mapToGlobal(line.center()));
  QApplication::sendEvent(list->viewport(), &help);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text(),
            "The player will not play this file: it is not Ogg Vorbis (it does not look like "
            "audio)");
  QToolTip::hideText();
}

TEST_F(QtWindowTest, TheKeyboardPicksAChoiceListEntry) {
  MainWindow& form = StartWindow();
  auto* sizes = W<QComboBox>("ComboBox1");
  sizes->setCurrentIndex(10);
  sizes->setFocus();
  QTest::keyClick(sizes, Qt::Key_Down);
  EXPECT_EQ(sizes->currentText(), "1 MByte");
  EXPECT_EQ(form.Layout().totalSectors, 2048);
}

TEST_F(QtWindowTest, ThePictureShowsItsBitmapUnscaledAtTheTopLeft) {
  StartWindow();
  auto* picture = W<QtPicture>("Image1");
  RgbBitmap bitmap(501, 20, Rgb{239, 255, 239});
  bitmap.FillColumns(0, 250, Rgb{0, 0, 255});
  bitmap.Set(7, 3, Rgb{1, 2, 3});
  picture->Show(bitmap);
  EXPECT_EQ(picture->Shown(), bitmap);
  const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.size(), QSize(501, 20));
  EXPECT_EQ(shown.pixel(7, 3), qRgb(1, 2, 3));
  EXPECT_EQ(shown.pixel(249, 19), qRgb(0, 0, 255));
  EXPECT_EQ(shown.pixel(250, 0), qRgb(239, 255, 239));
}

TEST_F(QtWindowTest, FittedLabelsKeepTheirAnchoredEdge) {
  StartWindow();
  auto* right = W<QtLabel>("fatSectors");  // right-aligned, its right end at x = 833
  right->SetText("FAT filesystem image is in sectors 512...8705 and a good deal more text");
  right->FitToText();
  EXPECT_EQ(right->Bounds().Right(), 833);
  EXPECT_GE(right->width(), right->sizeHint().width());
  right->SetText("1");
  right->FitToText();
  EXPECT_EQ(right->Bounds().Right(), 833);
  EXPECT_EQ(right->y(), 262);

  auto* left = W<QtLabel>("LFree");
  left->SetText("Free Space: 1039870 sectors (507.75 MB) and a good deal more text");
  left->FitToText();
  EXPECT_EQ(left->pos(), QPoint(335, 457));
  EXPECT_GE(left->width(), left->sizeHint().width());
}

// What the browsing lists do with the mouse and keys themselves, and where the menus' '&' goes.
TEST_F(QtWindowTest, KeysAndAClickOnTheChosenFileInTheBrowsingLists) {
  auto* files = ShowAndClickTheOnlyFile("song.ogg");
  ASSERT_EQ(Text("Label12"), Folder() + "/song.ogg");
  Find<Label>("Label12").SetText("");
  ClickLine(files, 0);
  EXPECT_EQ(Text("Label12"), Folder() + "/song.ogg");

  MakeFile("new.ogg", 512);
  QTest::keyClick(files, Qt::Key_F5);
  EXPECT_EQ(Find<FileListBox>("FileListBox1").Count(), 2);
  EXPECT_EQ(Find<FileListBox>("FileListBox1").FileName(), Folder() + "/song.ogg");
  QTest::keyClick(files, Qt::Key_Return);
  EXPECT_EQ(form_->List().count(), 1);

  EXPECT_EQ(MainWidget()->findChild<QMenu*>("File1")->title(), "&File");
  EXPECT_EQ(MainWidget()->findChild<QAction*>("OpenImageList1")->text(), "&Open Image List...");
}

// The conversion's window is a dialog over the main window, its own top-level widget with a
// fixed client area; closing it hides it and leaves the program running.
TEST_F(QtWindowTest, TheConversionDialogStaysOverTheMainWindowAndClosingItEndsNothing) {
  StartWindow();
  MainWidget()->show();
  ChooseMenu("AddAndConvertAudio1");
  auto& dialog = dynamic_cast<QtWindow&>(form_->Conversion()->PlatformWindow());
  EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.Widget()));
  EXPECT_EQ(dialog.Widget()->parentWidget(), MainWidget());
  EXPECT_TRUE(dialog.Widget()->isWindow());
  EXPECT_EQ(dialog.Widget()->windowType(), Qt::Dialog);
  EXPECT_EQ(dialog.Widget()->windowTitle(), "Add and Convert Audio");
  EXPECT_EQ(dialog.Widget()->centralWidget()->size(), QSize(470, 346));
  EXPECT_NE(dialog.FindControl("startConvert"), nullptr);
  EXPECT_EQ(form_->PlatformWindow().FindControl("startConvert"), nullptr)
      << "the dialog's controls are its own, found through it";
  dialog.Widget()->close();
  EXPECT_FALSE(dialog.Visible());
  EXPECT_TRUE(MainWidget()->isVisible());
}

// Tasks posted from another thread run on the UI thread, in order, when the event loop runs.
TEST_F(QtWindowTest, TasksPostedFromAnotherThreadRunOnTheUiThreadInOrder) {
  std::vector<int> ran;
  std::vector<std::thread::id> threads;
  std::thread poster([&] {
    for (int i = 0; i < 3; ++i)
      TestPlatform().PostToUiThread([&, i] {
        ran.push_back(i);
        threads.push_back(std::this_thread::get_id());
      });
  });
  poster.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the event loop does";
  TestPlatform().ProcessEvents();
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  for (const std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

}  // namespace
}  // namespace imagegen::ui
