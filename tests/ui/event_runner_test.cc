// How the window runs its event handlers: an error ends the handler and shows once.
#include "ui/event_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace imagegen::ui {
namespace {

TEST(EventRunner, ShowsTheErrorOfANestedHandlerOnceAndEndsTheOuterOne) {
  std::vector<std::string> shown;
  EventRunner runner([&](const std::string& text) { shown.push_back(text); });
  bool outerGoesOn = false;
  runner.Run([&] {
    runner.Run([] { throw std::runtime_error("Disk full"); });
    runner.RethrowPending();
    outerGoesOn = true;
  });
  EXPECT_FALSE(outerGoesOn);
  EXPECT_EQ(shown, std::vector<std::string>{"Disk full"});
  runner.Run([] {});
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace imagegen::ui
