// The window's keys on Qt, pressed as a user presses them: Ctrl+W writes, Alt+A adds all.
#include <QMainWindow>
#include <QTest>

#include "tests/ui/window_fixture.h"
#include "ui/platform/qt/qt_window.h"

namespace imagegen::ui {
namespace {

TEST_F(WindowTest, CtrlWAsksForTheImageAndAltAAddsAll) {
  MakeFile("a.ogg", 1000);
  StartWindow();
  QMainWindow* window = dynamic_cast<QtWindow&>(form_->PlatformWindow()).Widget();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  QTest::keyClick(window, Qt::Key_A, Qt::AltModifier);
  // A button's access key presses it as the eye sees it, the click coming a moment later.
  EXPECT_TRUE(QTest::qWaitFor([&] { return form_->List().count() == 1; }, 2000));
  dialogs_.saveAnswers.push_back(std::nullopt);
  QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
  EXPECT_EQ(dialogs_.saveAsked.size(), 1u);
}

}  // namespace
}  // namespace imagegen::ui
