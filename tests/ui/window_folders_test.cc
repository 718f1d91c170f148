// The folders the window's dialogs open in: the user's documents the first time, then each
// dialog's own last folder, kept from one run to the next.
#include "os/user_folders.h"
#include "tests/fake_firmware.h"
#include "tests/ui/window_fixture.h"
#include "ui/remembered_folders.h"

namespace imagegen::ui {
namespace {

TEST_F(WindowTest, EachDialogStartsInDocumentsThenKeepsItsOwnFolderAcrossRuns) {
  MakeFile("a.ogg", 1000);
  MakeFolder("images");
  MakeFolder("lists");
  const std::string documents = os::UserDocumentsFolder();
  ASSERT_FALSE(documents.empty());
  StartWindow();
  Click(Firmware().noBootCode);
  Click(Browser().addAllButton);

  dialogs_.saveAnswers = {InFolder("images/out.img"), InFolder("lists/songs.txt")};
  Click(Writer().writeImageButton);
  Click(Browser().addAllButton);
  Click(form_->saveListItem);
  ASSERT_EQ(dialogs_.saveAsked.size(), 2u);
  EXPECT_EQ(dialogs_.saveAsked[0].fileName, InDialogFolder(documents, "kt5428.img"));
  // Not where the image went: each dialog has its own folder.
  EXPECT_EQ(dialogs_.saveAsked[1].fileName, InDialogFolder(documents, "image-list.txt"));

  // Opening an image starts where images were written; the boot file's dialog, never answered,
  // in the documents folder.
  dialogs_.openAnswers = {std::nullopt, std::nullopt};
  Click(form_->openImageItem);
  Click(Firmware().chooseBootFileButton);
  ASSERT_EQ(dialogs_.openAsked.size(), 2u);
  EXPECT_EQ(dialogs_.openAsked[0].fileName, InDialogFolder(InFolder("images"), ""));
  EXPECT_EQ(dialogs_.openAsked[1].fileName, InDialogFolder(documents, ""));

  // The next run remembers the list's folder.
  form_.reset();
  StartWindow();
  dialogs_.openAnswers = {std::nullopt};
  Click(form_->openListItem);
  ASSERT_EQ(dialogs_.openAsked.size(), 3u);
  EXPECT_EQ(dialogs_.openAsked[2].fileName, InDialogFolder(InFolder("lists"), ""));
}

TEST_F(WindowTest, TheFirmwareFolderDialogStartsInDocumentsWhenNoneIsKept) {
  const test::NoRememberedFirmware none;
  StartWindow();
  dialogs_.folderAnswers = {std::nullopt};
  Click(form_->firmwareFolderItem);
  ASSERT_EQ(dialogs_.folderAsked.size(), 1u);
  EXPECT_EQ(dialogs_.folderAsked[0], os::UserDocumentsFolder());
}

// The folder kept for a dialog is split from its answer as the system splits paths: a Linux
// file name may hold a backslash, which separates folders only on Windows.
TEST(FolderOfPath, SplitsAtTheSystemsOwnSeparators) {
  const struct {
    const char* path;
    const char* posix;
    const char* windows;
  } cases[] = {
      {"/home/me/old\\new.img", "/home/me", "/home/me/old"},
      {"/home/me/a.img", "/home/me", "/home/me"},
      {"/a.img", "/", "/"},
      {"a.img", "", ""},
      {"C:\\images\\a.img", "", "C:\\images"},
      {"C:\\a.img", "", "C:\\"},
  };
  for (const auto& c : cases) {
#ifdef _WIN32
    EXPECT_EQ(c.windows, FolderOfPath(c.path)) << c.path;
#else
    EXPECT_EQ(c.posix, FolderOfPath(c.path)) << c.path;
#endif
  }
}

}  // namespace
}  // namespace imagegen::ui
