// What the main window's rooms share, and all they share of it: the platform and its dialogs,
// the running of their event handlers, and the plain message over the window. Each room owns its
// controls and state; it reaches the others only through what the window gives it.
#pragma once

#include <functional>
#include <string>

#include "ui/event_runner.h"
#include "ui/platform/controls.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"

namespace imagegen::ui {

class WindowServices {
 public:
  // eventsHeld tells when no handler may run: while the program sets controls itself, or a
  // write holds the window. showMessage shows a message over the window as the work left it.
  WindowServices(Platform& platform, Dialogs& dialogs, EventRunner& runner,
                 std::function<bool()> eventsHeld,
                 std::function<void(const std::string&)> showMessage)
      : platform(platform),
        dialogs(dialogs),
        runner(runner),
        eventsHeld_(std::move(eventsHeld)),
        showMessage_(std::move(showMessage)) {}
  WindowServices(const WindowServices&) = delete;
  WindowServices& operator=(const WindowServices&) = delete;

  // Wraps a room's handler so that an error it raises ends it and shows the error box; while
  // the window holds its events it runs nothing.
  template <class Room, class... Parameters>
  std::function<void(Parameters...)> Handler(Room& room,
                                             void (Room::*handler)(Parameters...)) const {
    return [this, &room, handler](Parameters... values) {
      if (!eventsHeld_()) runner.Run([&] { (room.*handler)(values...); });
    };
  }
  void ShowMessage(const std::string& text) const { showMessage_(text); }
  // Selects a radio button from the program and lets its click handler's error end the caller.
  void Select(RadioButton& button) const {
    button.Select();
    runner.RethrowPending();
  }

  Platform& platform;
  Dialogs& dialogs;
  EventRunner& runner;

 private:
  std::function<bool()> eventsHeld_;
  std::function<void(const std::string&)> showMessage_;
};

// The place a control takes in its window, under the name the window's rules give it.
inline ControlPlace Place(const char* name, int left, int top, int width, int height) {
  return {name, {left, top, width, height}};
}

}  // namespace imagegen::ui
