// What the window needs of the system it runs on, in standard types: the application's title and
// event loop, the window and its controls, the modal dialogs, the folders behind the drive
// buttons and the text of paths. A backend in ui/platform/<toolkit>/ implements it; the build
// links exactly one, which provides StartPlatform.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ui/platform/dialogs.h"
#include "ui/platform/window.h"

namespace imagegen::ui {

// The folder behind a drive button ("C:\", "D:\", "E:\").
struct DriveFolder {
  std::string path;            // shown text; empty when the drive is not ready
  std::string toolTip;         // what the button's tooltip says about it
  std::string notReadyReason;  // why it is not ready, for the error box
};

// The File menu's last item as the system's own programs name it, and its key.
struct QuitCommand {
  MenuText text;
  std::string shortcut;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The application title: the program's name on the desktop's task bar and the caption of
  // every message box.
  virtual const std::string& Title() const = 0;
  virtual void SetTitle(const std::string& title) = 0;

  // The first window made is the main window: it bears the application title on the task bar
  // and owns the dialogs. Its client area is clientWidth x clientHeight pixels; font is the text
  // font of every control not given its own.
  virtual std::unique_ptr<Window> CreateMainWindow(const std::string& caption, int clientWidth,
                                                   int clientHeight, const Font& font) = 0;
  // A window of the program's own over the main window, not modal, with no menu bar: its client
  // area is clientWidth x clientHeight pixels. Closing it hides it; it lives until destroyed,
  // before the main window.
  virtual std::unique_ptr<Window> CreateDialogWindow(const std::string& caption, int clientWidth,
                                                     int clientHeight, const Font& font) = 0;
  // The file dialogs and message boxes, modal over the main window.
  virtual Dialogs& StandardDialogs() = 0;
  // Runs the event loop until the main window is closed; returns the program's exit code.
  virtual int Run() = 0;
  // Runs what has come in for the event loop so far (notices from the file system among them)
  // and returns.
  virtual void ProcessEvents() = 0;
  // Waits until something comes in for the event loop (a task posted from another thread among
  // them), runs it and what else has come, and returns: a handler's own loop while it waits for
  // background work.
  virtual void WaitForEvents() = 0;
  // The one call another thread may make: task runs on the UI thread in a later pass of the
  // event loop (Run or ProcessEvents), tasks in the order posted. See background_work.h.
  virtual void PostToUiThread(std::function<void()> task) = 0;

  // "Quit" (Ctrl+Q) on Linux, "Exit" (Alt+F4) on Windows.
  virtual QuitCommand QuitItem() const = 0;

  // The system's clipboard, as text: what the user pastes elsewhere next.
  virtual void SetClipboardText(const std::string& text) = 0;
  virtual std::string ClipboardText() const = 0;

  // The folder of drive 'C', 'D' or 'E'.
  virtual DriveFolder Drive(char letter) const = 0;
  // The program's current directory as shown text; where the browsing controls start.
  virtual std::string CurrentDirectory() const = 0;
  // Shown path text to the file system's own bytes and back.
  virtual std::string LocalPath(const std::string& shown) const = 0;
  virtual std::string ShownPath(const std::string& local) const = 0;
};

struct PlatformOptions {
  bool offscreen = false;  // draw into memory only: for tests, which need no display
};

// Starts the linked backend, or returns nullptr with the reason in whyNot (no display).
std::unique_ptr<Platform> StartPlatform(int& argc, char** argv, const PlatformOptions& options,
                                        std::string& whyNot);

}  // namespace imagegen::ui
