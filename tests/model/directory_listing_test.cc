/*
 * Runs two directory listings against scratch folders made on disk: the sorted list of image
 * files, which throws FileError for a missing folder, and the list of subfolders, which fills a
 * vector and reports failure through its return value.
 */
#include "model/directory_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "model/errors.h"
#include "os/directory.h"
#include "test_support.h"

namespace imagegen {
namespace {

TEST(ListImageFiles, GivesTheVisibleFilesSortedWithoutRegardToCase) {
  test::ScratchFolder dir;
  // B2.ogg and C.ogg test the order: compared byte by byte, both capitals would come before a.ogg.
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
    ADD_FAILURE() << "listed";
  } catch (const FileError& e) {
    EXPECT_EQ("File not found", e.message());
  }
}

// The folder list's listing: folders and links to them, no files, no "." or "..".
TEST(ListSubfolders, GivesTheFoldersOnly) {
  test::ScratchFolder dir;
  std::filesystem::create_directory(dir / "x");
  test::WriteFileOfSize(dir / "f.ogg", 1);
  std::vector<std::string> expected{"x"};
#ifndef _WIN32
  std::filesystem::create_directory_symlink(dir / "x", dir / "to_x");
  // A link to a file must not be listed, so to_f is not added to expected.
  std::filesystem::create_symlink(dir / "f.ogg", dir / "to_f");
  expected.push_back("to_x");
#endif
  std::vector<std::string> names;
  ASSERT_FALSE(os::ListSubfolders(dir.path(), names));
  // Both sides are sorted, so the test does not depend on the order the listing gives.
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(expected, names);
  EXPECT_TRUE(os::ListSubfolders(dir / "missing", names));
}

}  // namespace
}  // namespace imagegen
