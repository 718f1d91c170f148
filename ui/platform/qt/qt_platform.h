// The platform on Qt 6 Widgets, for Linux desktops.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "ui/platform/platform.h"
#include "ui/platform/qt/qt_dialogs.h"

namespace imagegen::ui {

class QtPlatform : public Platform {
 public:
  // QApplication keeps the reference to argc and the argv pointer, so both must stay valid as long
  // as this object lives.
  QtPlatform(int& argc, char** argv);

  const std::string& Title() const override { return title_; }
  // On X11 the title is the main window's icon name, what task bars show; the window's caption
  // stays its own.
  void SetTitle(const std::string& title) override;
  std::unique_ptr<Window> CreateMainWindow(const std::string& caption, int clientWidth,
                                           int clientHeight, const Font& font) override;
  std::unique_ptr<Window> CreateDialogWindow(const std::string& caption, int clientWidth,
                                             int clientHeight, const Font& font) override;
  Dialogs& StandardDialogs() override { return dialogs_; }
  int Run() override { return application_.exec(); }
  // Handles what is pending and returns; WaitForEvents instead blocks until there is an event to
  // handle.
  void ProcessEvents() override { QApplication::processEvents(); }
  void WaitForEvents() override { QApplication::processEvents(QEventLoop::WaitForMoreEvents); }
  void PostToUiThread(std::function<void()> task) override;
  QuitCommand QuitItem() const override { return {{"Quit", 'Q'}, "Ctrl+Q"}; }
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() const override;
  DriveFolder Drive(char letter) const override;
  std::string CurrentDirectory() const override;
  std::string LocalPath(const std::string& shown) const override;
  std::string ShownPath(const std::string& local) const override;

 private:
  // Declared first, so it is constructed before the other members and destroyed after them; Qt
  // allows no widget to be made before it exists.
  QApplication application_;
  std::string title_;
  QtDialogs dialogs_;
  // Becomes null by itself when the main window is destroyed, so a later SetTitle skips the window
  // and a later dialog window gets no parent, instead of either using a deleted widget.
  QPointer<QWidget> mainWindow_;
};

}  // namespace imagegen::ui
