/*
 * Runs handlers with a nesting depth, so that only the outermost one leads to the after-event work
 * and the error box.
 */
#include "ui/event_runner.h"

#include <stdexcept>
#include <utility>

namespace imagegen::ui {

std::string ErrorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown error";
  }
}

void EventRunner::Run(const std::function<void()>& handler) {
  std::exception_ptr error;
  ++depth_;
  try {
    handler();
  } catch (...) {
    error = std::current_exception();
  }
  --depth_;
  if (depth_ > 0) {
    if (error && !pending_) pending_ = error;
    return;
  }
  // The handler's own error wins over a kept one, and pending_ is cleared either way so that it
  // cannot surface in a later event.
  if (!error) error = std::exchange(pending_, nullptr);
  pending_ = nullptr;
  if (afterEvent_) {
    try {
      afterEvent_();
    } catch (...) {
      if (!error) error = std::current_exception();
    }
  }
  if (error) Show(error);
}

void EventRunner::RethrowPending() {
  // Emptied before the throw, so that the outer Run meets the error only once.
  if (pending_) std::rethrow_exception(std::exchange(pending_, nullptr));
}

void EventRunner::Show(std::exception_ptr error) { showError_(ErrorText(error)); }

}  // namespace imagegen::ui
