// The platform on the Win32 API, for Windows: classic controls, the system's dialogs, and an
// application window that bears the program's title on the task bar.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <mutex>

#include "ui/platform/platform.h"
#include "ui/platform/win32/win32_dialogs.h"

namespace imagegen::ui {

class Win32Platform : public Platform {
 public:
  explicit Win32Platform(const PlatformOptions& options);
  ~Win32Platform() override;

  const std::string& Title() const override { return title_; }
  // The title is the caption of the application's window, which the task bar shows; the main
  // window is owned by it and keeps its own caption.
  void SetTitle(const std::string& title) override;
  std::unique_ptr<Window> CreateMainWindow(const std::string& caption, int clientWidth,
                                           int clientHeight, const Font& font) override;
  std::unique_ptr<Window> CreateDialogWindow(const std::string& caption, int clientWidth,
                                             int clientHeight, const Font& font) override;
  Dialogs& StandardDialogs() override { return dialogs_; }
  int Run() override;
  void ProcessEvents() override;
  void WaitForEvents() override;
  void PostToUiThread(std::function<void()> task) override;
  QuitCommand QuitItem() const override { return {{"Exit", 'x'}, "Alt+F4"}; }
  void SetClipboardText(const std::string& text) override;
  std::string ClipboardText() const override;
  // Runs the tasks posted so far; the posting window's procedure calls it on the UI thread.
  void RunPostedTasks();
  DriveFolder Drive(char letter) const override;
  std::string CurrentDirectory() const override;
  // The program's paths are UTF-8 on Windows too; the system's wide calls are made at the edge.
  std::string LocalPath(const std::string& shown) const override { return shown; }
  std::string ShownPath(const std::string& local) const override { return local; }

 private:
  // One message of the event loop to the dialog manager, or to its window.
  void Dispatch(MSG& message);

  PlatformOptions options_;
  std::string title_;
  HWND application_ = nullptr;
  HWND mainWindow_ = nullptr;
  Win32Dialogs dialogs_;
  // Tasks from other threads: PostToUiThread queues one and posts a message to this window, a
  // message-only window of the UI thread, whose procedure runs them.
  HWND postedTasksWindow_ = nullptr;
  std::mutex postedMutex_;
  std::deque<std::function<void()>> posted_;
};

}  // namespace imagegen::ui
