// The application object: the program's title, which is its name on the desktop's task bar and
// the caption of every message box.
#pragma once

#include <QPointer>
#include <QWidget>
#include <string>

namespace imagegen::ui {

class Application {
 public:
  const std::string& Title() const { return title_; }
  // On X11 the title is the main window's icon name, what task bars show; the window's caption
  // stays its own.
  void SetTitle(const std::string& title);
  void SetMainWindow(QWidget* window);

 private:
  std::string title_;
  QPointer<QWidget> mainWindow_;
};

}  // namespace imagegen::ui
