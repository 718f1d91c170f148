/*
 * Runs ListImageFiles on real scratch folders: one that holds files, a dot file and a subfolder,
 * and one path that does not exist.
 */
#include "model/directory_listing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "model/errors.h"
#include "test_support.h"

namespace imagegen {
namespace {

TEST(ListImageFiles, GivesTheVisibleFilesSortedWithoutRegardToCase) {
  test::ScratchFolder dir;
  for (const char* name : {"b.ogg", "C.ogg", "a.ogg", "B2.ogg", ".hidden.ogg"})
    test::WriteFileOfSize(dir / name, 1);
  std::filesystem::create_directory(dir / "album");
  EXPECT_EQ((std::vector<std::string>{"a.ogg", "b.ogg", "B2.ogg", "C.ogg"}),
            ListImageFiles(dir.path()));
}

TEST(ListImageFiles, RefusesADirectoryThatIsNotThere) {
  test::ScratchFolder dir;
  try {
    ListImageFiles(dir / "missing");
    // Reached only if nothing was thrown, so that a quiet return fails the test.
    ADD_FAILURE() << "listed";
  } catch (const FileError& e) {
    EXPECT_EQ("File not found", e.message());
  }
}

}  // namespace
}  // namespace imagegen
