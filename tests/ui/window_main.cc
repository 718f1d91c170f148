// The window tests run on the linked platform, drawing offscreen so that they need no display.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {
Platform* platform = nullptr;
}  // namespace

Platform& TestPlatform() { return *platform; }

}  // namespace imagegen::ui

int main(int argc, char** argv) {
  std::string whyNot;
  std::unique_ptr<imagegen::ui::Platform> platform =
      imagegen::ui::StartPlatform(argc, argv, {.offscreen = true}, whyNot);
  if (!platform) {
    std::fprintf(stderr, "window tests: %s\n", whyNot.c_str());
    return 1;
  }
  imagegen::ui::platform = platform.get();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
