#include "ui/platform/qt/qt_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenuBar>

namespace imagegen::ui {

QtMenuItem::QtMenuItem(QAction* action, const std::string& name, const MenuText& text)
    : action_(action), name_(name), text_(text) {
  action_->setObjectName(ToQt(name));
  QObject::connect(action_, &QAction::triggered, action_, [this] { Raise(OnClick); });
}

// A context menu's item shows its key too; Qt lets the key act only while the menu is open,
// since the menu is not part of the menu bar, and the list takes the key itself.
void QtMenuItem::SetShortcut(const std::string& keys) {
  shortcut_ = keys;
  action_->setShortcut(QKeySequence(ToQt(keys)));
}

namespace {

// A dialog window closes on an Escape that no control took, as QDialog does: a key a control
// leaves goes on to the window that holds it.
class EscapeCloses : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress ||
        static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
      return false;
    static_cast<QWidget*>(watched)->close();
    return true;
  }
};

}  // namespace

MenuItem& QtMenu::AddItem(const std::string& name, const MenuText& text) {
  items_.push_back(
      std::make_unique<QtMenuItem>(menu_->addAction(ToQt(AmpersandMarkedText(text))), name, text));
  return *items_.back();
}

MenuItem* QtMenu::Find(const std::string& name) {
  for (const auto& item : items_)
    if (item->Name() == name) return item.get();
  for (const auto& submenu : submenus_)
    if (MenuItem* item = submenu->Find(name)) return item;
  return nullptr;
}

namespace {

// Asks before a close that the program did not make itself: Qt sends both the same event.
class CloseFilter : public QObject {
 public:
  explicit CloseFilter(std::function<bool()> mayClose) : mayClose_(std::move(mayClose)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Close && !mayClose_()) {
      event->ignore();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool()> mayClose_;
};

}  // namespace

void QtWindow::Close() {
  closing_ = true;
  window_->close();
  closing_ = false;
}

QtWindow::QtWindow(const std::string& caption, int clientWidth, int clientHeight, const Font& font,
                   QWidget* owner)
    : window_(std::make_unique<QMainWindow>(owner, owner ? Qt::Dialog : Qt::WindowFlags())),
      client_(new QWidget(window_.get())),
      controls_(client_) {
  closeFilter_ =
      std::make_unique<CloseFilter>([this] { return closing_ || !OnCloseAsked || OnCloseAsked(); });
  window_->installEventFilter(closeFilter_.get());
  window_->setObjectName(owner ? "DialogWindow" : "MainWindow");
  if (owner) window_->installEventFilter(new EscapeCloses(window_.get()));
  window_->setWindowTitle(ToQt(caption));
  window_->setFont(WindowFont(font));
  client_->setObjectName("ClientArea");
  client_->setFixedSize(clientWidth, clientHeight);
  window_->setCentralWidget(client_);
  window_->menuBar()->setObjectName("MenuBar");
  // The user cannot resize the window by its edges.
  window_->setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
  FixSize();
}

void QtWindow::FixSize() {
  window_->setFixedSize(client_->width(),
                        client_->height() + window_->menuBar()->sizeHint().height());
}

Rect QtWindow::ClientBounds() const { return {0, 0, client_->width(), client_->height()}; }

Menu& QtWindow::AddMenu(const std::string& name, const MenuText& text) {
  QMenu* menu = window_->menuBar()->addMenu(ToQt(AmpersandMarkedText(text)));
  menu->setObjectName(ToQt(name));
  menus_.push_back(std::make_unique<QtMenu>(menu, text));
  FixSize();
  return *menus_.back();
}

std::vector<Menu*> QtWindow::Menus() {
  std::vector<Menu*> menus;
  for (const auto& menu : menus_) menus.push_back(menu.get());
  return menus;
}

// The key goes where Qt sends it: to the widget with the window's focus, which hands Tab on to
// the next one of the focus chain.
void QtWindow::PressTab() {
  QWidget* focused = window_->focusWidget();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(focused ? focused : window_.get(), &press);
}

void QtWindow::PressEscape() {
  QWidget* focused = window_->focusWidget();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(focused ? focused : window_.get(), &press);
}

void QtWindow::Show() {
  // A window shown already, perhaps behind another, comes to the front.
  const bool shown = window_->isVisible();
  window_->show();
  if (!shown) return;
  window_->raise();
  window_->activateWindow();
}

Control* QtWindow::FocusedControl() { return dynamic_cast<Control*>(window_->focusWidget()); }

Control* QtWindow::FindControl(const std::string& name) {
  return dynamic_cast<Control*>(client_->findChild<QWidget*>(ToQt(name)));
}

MenuItem* QtWindow::FindMenuItem(const std::string& name) {
  for (const auto& menu : menus_)
    if (MenuItem* item = menu->Find(name)) return item;
  return nullptr;
}

}  // namespace imagegen::ui
