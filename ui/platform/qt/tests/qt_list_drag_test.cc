// Reordering the image list with the mouse on Qt: a press on a selected line and a move start a
// drag (they no longer widen the selection), and the drop of that drag moves the lines.
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListView>
#include <QMainWindow>
#include <QTest>

#include "tests/ui/window_fixture.h"
#include "ui/platform/qt/qt_window.h"

namespace imagegen::ui {
namespace {

class QtListDragTest : public WindowTest {
 protected:
  QListView* ImageList() {
    return dynamic_cast<QListView*>(form_->PlatformWindow().FindControl("ListBox1"));
  }
  QPoint LineCenter(int row) {
    return ImageList()->visualRect(ImageList()->model()->index(row, 0)).center();
  }
  // The window shown with the files a, b and c listed, the first line clicked: the list as the
  // user's mouse finds it.
  QListView* ShownListOfThree() {
    for (const char* name : {"a.ogg", "b.ogg", "c.ogg"}) MakeFile(name, 600);
    StartWindow();
    Click("AddAll");
    QMainWindow* window = dynamic_cast<QtWindow&>(form_->PlatformWindow()).Widget();
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::mouseClick(ImageList()->viewport(), Qt::LeftButton, {}, LineCenter(0));
    return ImageList();
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < form_->List().count(); ++i)
      names.emplace_back(form_->List().entry(i).path.substr(Folder().size() + 1));
    return names;
  }
};

TEST_F(QtListDragTest, DraggingASelectedLineBelowTheLastMovesItThere) {
  QListView* list = ShownListOfThree();
  ASSERT_EQ(Names(), (std::vector<std::string>{"a.ogg", "b.ogg", "c.ogg"}));

  // Press on the selected line and move down past the drag distance, as a user's drag does.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, LineCenter(0));
  QTest::mouseMove(list->viewport(), LineCenter(1));
  QTest::mouseMove(list->viewport(), LineCenter(2));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, LineCenter(2));
  EXPECT_EQ(Find<ListBox>("ListBox1").SelectedRows(), std::vector<int>{0})
      << "the move widened the selection instead of dragging";

  // The drag carries what the list's model gives for its selected lines; the offscreen
  // platform ends a drag at once, so its drop is delivered here as the system would.
  const QModelIndexList dragged = list->selectionModel()->selectedIndexes();
  ASSERT_TRUE(list->model()->flags(dragged.at(0)) & Qt::ItemIsDragEnabled);
  std::unique_ptr<QMimeData> data(list->model()->mimeData(dragged));
  const QPoint below = LineCenter(2) + QPoint(0, 3);  // the lower half of the last line
  QDragEnterEvent enter(below, Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(list->viewport(), &enter);
  ASSERT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(below), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(list->viewport(), &drop);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b.ogg", "c.ogg", "a.ogg"}));
  EXPECT_EQ(Find<ListBox>("ListBox1").SelectedRows(), std::vector<int>{2});
}

// The first drag on a line that is not selected drags that line alone: it does not widen the
// selection from the line selected before.
TEST_F(QtListDragTest, APressOnALineNotSelectedDragsThatLineAlone) {
  QListView* list = ShownListOfThree();
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, LineCenter(1));
  EXPECT_EQ(Find<ListBox>("ListBox1").SelectedRows(), std::vector<int>{1});
  QTest::mouseMove(list->viewport(), LineCenter(2));
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, LineCenter(2));
  EXPECT_EQ(Find<ListBox>("ListBox1").SelectedRows(), std::vector<int>{1})
      << "the move widened the selection instead of dragging the line";
}

TEST_F(QtListDragTest, ADropOfAnotherListsLinesMovesNothing) {
  for (const char* name : {"a.ogg", "b.ogg"}) MakeFile(name, 600);
  StartWindow();
  Click("AddAll");
  QListView* files = dynamic_cast<QListView*>(form_->PlatformWindow().FindControl("FileListBox1"));
  std::unique_ptr<QMimeData> data(files->model()->mimeData({files->model()->index(0, 0)}));
  QDropEvent drop(QPointF(LineCenter(0)), Qt::CopyAction, data.get(), Qt::LeftButton, {});
  QApplication::sendEvent(ImageList()->viewport(), &drop);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a.ogg", "b.ogg"}));
}

}  // namespace
}  // namespace imagegen::ui
