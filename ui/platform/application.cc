/*
 * Keeps the program's title and shows it as the main window's icon text, whichever is set first.
 */
#include "ui/platform/application.h"

namespace imagegen::ui {

void Application::SetTitle(const std::string& title) {
  title_ = title;
  if (mainWindow_) mainWindow_->setWindowIconText(QString::fromStdString(title_));
}

void Application::SetMainWindow(QWidget* window) {
  mainWindow_ = window;
  SetTitle(title_);
}

}  // namespace imagegen::ui
