// The lists on Qt: a line too long for the image list scrolls into view and shows whole in Qt's
// own tooltip; the browsing lists cut a long name at their edge instead; every list shows where
// the keyboard focus is, with or without a current line.
#include <QApplication>
#include <QHelpEvent>
#include <QListView>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <string>

#include "tests/ui/window_fixture.h"
#include "ui/platform/qt/qt_controls.h"
#include "ui/platform/qt/qt_window.h"

namespace imagegen::ui {
namespace {

class QtListLinesTest : public WindowTest {
 protected:
  QMainWindow* MainWidget() { return dynamic_cast<QtWindow&>(form_->PlatformWindow()).Widget(); }
  QListView* ListView(const std::string& name) {
    auto* list = dynamic_cast<QListView*>(form_->PlatformWindow().FindControl(name));
    if (!list) throw std::runtime_error("no Qt list " + name);
    return list;
  }
  void ShowWindow() {
    MainWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(MainWidget()));
  }
  // What Qt's tooltip says when the mouse rests on the row's line.
  static std::string ToolTipOn(QListView* list, int row) {
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &help);
    const std::string text = QToolTip::isVisible() ? FromQt(QToolTip::text()) : "";
    QToolTip::hideText();
    return text;
  }
  static QImage Shown(QListView* list) {
    QApplication::processEvents();
    return list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  const std::string longName_ =
      "a song whose name runs on and on past the edge of every list of the window.ogg";
};

TEST_F(QtListLinesTest, TheImageListScrollsToALongLineTheBrowsingListsCutIt) {
  MakeFile(longName_, 700);
  MakeFile("a.ogg", 700);
  StartWindow();
  ShowWindow();
  Find<FileListBox>("FileListBox1").Open(FileRow(longName_));

  QListView* image = ListView("ListBox1");
  QApplication::processEvents();
  EXPECT_TRUE(image->horizontalScrollBar()->isVisible());
  const QRect line = image->visualRect(image->model()->index(0, 0));
  EXPECT_GT(line.width(), image->viewport()->width());
  // A click on the bar's arrow moves a few characters, not to the line's end.
  EXPECT_GE(image->horizontalScrollBar()->singleStep(), 10);
  EXPECT_LT(image->horizontalScrollBar()->singleStep(), image->viewport()->width() / 4);
  const std::string whole = Find<ListBox>("ListBox1").Line(0);
  EXPECT_EQ(ToolTipOn(image, 0),
            whole +
                "\nThe player will not play this file: it is not Ogg Vorbis (it does not "
                "look like audio)");

  // The file list shows the long name within its width, where the view ends it with "…".
  QListView* files = ListView("FileListBox1");
  EXPECT_FALSE(files->horizontalScrollBar()->isVisible());
  EXPECT_LE(files->visualRect(files->model()->index(FileRow(longName_), 0)).right(),
            files->viewport()->width());
  EXPECT_EQ(files->textElideMode(), Qt::ElideRight);
  EXPECT_EQ(ToolTipOn(files, FileRow(longName_)), longName_);
  // A name shown whole has no tooltip at all, rather than an empty one.
  EXPECT_FALSE(files->model()->index(FileRow("a.ogg"), 0).data(Qt::ToolTipRole).isValid());
}

// Lines are measured as they are shown: a long line that many later ones scrolled out of view
// widens the list once it is painted.
TEST(QtListBoxLines, ALongLineOutOfViewWidensTheListWhenPainted) {
  QWidget window;
  window.resize(300, 200);
  const std::string longLine(200, 'w');
  QtListBox list(&window, {"lines", {0, 0, 300, 200}},
                 [&](int row) { return row == 0 ? longLine : "line " + std::to_string(row); });
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  list.ShowLines(500);  // scrolled to the last line, far below the long one
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_FALSE(list.ScrollsSideways());
  list.scrollToTop();
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
  EXPECT_TRUE(list.ScrollsSideways());
  EXPECT_EQ(list.RowToolTip(0), longLine);
  EXPECT_EQ(list.RowToolTip(1), "");
}

// Focus given by a click (which sets no current line) or by Tab: the list looks different with
// the focus than without, whether it has lines or none, with nothing selected.
TEST_F(QtListLinesTest, EveryListShowsItHasTheFocusWithNothingSelected) {
  MakeFile("a.ogg", 700);
  StartWindow();
  ShowWindow();
  Find<FileListBox>("FileListBox1").Open(FileRow("a.ogg"));
  Find<ListBox>("ListBox1").SelectRows({});
  struct Case {
    const char* list;
    Qt::FocusReason reason;
  };
  for (const Case& c : {Case{"ListBox1", Qt::MouseFocusReason},
                        {"ListBox1", Qt::TabFocusReason},
                        {"FileListBox1", Qt::MouseFocusReason},
                        {"DirectoryListBox1", Qt::MouseFocusReason}}) {
    SCOPED_TRACE(std::string(c.list) + (c.reason == Qt::TabFocusReason ? " by Tab" : " by click"));
    QListView* list = ListView(c.list);
    list->clearSelection();
    list->setCurrentIndex({});
    MainWidget()->setFocus();
    const QImage before = Shown(list);
    list->setFocus(c.reason);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_NE(Shown(list), before);
  }
  // An empty list shows it too.
  Find<ListBox>("ListBox1").SelectRows({0});
  Find<ListBox>("ListBox1").PressKey(ListKey::remove);
  ASSERT_EQ(Find<ListBox>("ListBox1").Count(), 0);
  QListView* list = ListView("ListBox1");
  MainWidget()->setFocus();
  const QImage before = Shown(list);
  list->setFocus(Qt::MouseFocusReason);
  EXPECT_NE(Shown(list), before);
}

}  // namespace
}  // namespace imagegen::ui
