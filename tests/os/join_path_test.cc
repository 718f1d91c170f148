// A folder and a name joined as the system writes a path: its own separator between them, the
// folder kept as typed.
#include <gtest/gtest.h>

#include "os/directory.h"

namespace imagegen::os {
namespace {

TEST(JoinPath, PutsTheSystemsSeparatorBetweenFolderAndName) {
  const struct {
    const char* folder;
    const char* posix;
    const char* windows;
  } cases[] = {
      {"music", "music/a.ogg", "music\\a.ogg"},
      {"/music/", "/music/a.ogg", "/music/a.ogg"},
      {"/", "/a.ogg", "/a.ogg"},
      // Typed with the other system's separators: kept, and joined with this system's.
      {"..\\music", "..\\music/a.ogg", "..\\music\\a.ogg"},
      {"../music", "../music/a.ogg", "../music\\a.ogg"},
      {"Z:\\music\\", "Z:\\music\\/a.ogg", "Z:\\music\\a.ogg"},
      // A drive's own current folder on Windows.
      {"Z:", "Z:/a.ogg", "Z:a.ogg"},
      {"", "a.ogg", "a.ogg"},
  };
  for (const auto& c : cases) {
#ifdef _WIN32
    EXPECT_EQ(c.windows, JoinPath(c.folder, "a.ogg")) << c.folder;
#else
    EXPECT_EQ(c.posix, JoinPath(c.folder, "a.ogg")) << c.folder;
#endif
  }
}

}  // namespace
}  // namespace imagegen::os
