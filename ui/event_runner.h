// Runs the window's event handlers. An error raised while a handler runs ends that handler and
// is shown in the error box; the program goes on. A handler that runs inside another one (a
// radio button selected by the program raises its own click) ends the outer handler as well:
// its error is kept until the outer handler has it raised again by RethrowPending, or until
// the outer handler returns.
#pragma once

#include <exception>
#include <functional>
#include <string>

namespace imagegen::ui {

class EventRunner {
 public:
  using ShowError = std::function<void(const std::string& text)>;
  // afterEvent runs when the outermost handler has ended, before its error is shown.
  EventRunner(ShowError showError, std::function<void()> afterEvent = {})
      : showError_(std::move(showError)), afterEvent_(std::move(afterEvent)) {}

  void Run(const std::function<void()>& handler);
  // Raises the error of a handler run inside the current one, if there was one.
  void RethrowPending();

 private:
  void Show(std::exception_ptr error);

  ShowError showError_;
  std::function<void()> afterEvent_;
  int depth_ = 0;
  std::exception_ptr pending_;
};

// The text the error box shows for an error.
std::string ErrorText(std::exception_ptr error);

}  // namespace imagegen::ui
