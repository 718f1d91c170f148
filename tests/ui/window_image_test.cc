// File > "Open Image...": the files of an image, or of a chip's dump, listed "(in image)" and
// written again from the image's bytes, with files added after them; an image that does not
// read for the device settings is a message, and the list stays.
#include <iterator>

#include "check/image_check.h"
#include "model/source_file.h"
#include "tests/test_support.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

class WindowImageTest : public WindowTest {
 protected:
  ListBox& List() { return *form_->imageListBox; }
  std::string Path(const std::string& name) const { return Folder() + "/" + name; }
  // Writes the listed files to image through "Write Image File".
  void WriteImageFile(const std::string& image) {
    dialogs_.saveAnswers.push_back(image);
    Click(Writer().writeImageButton);
    ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  }
  void OpenImage(const std::string& image) {
    dialogs_.openAnswers.push_back(image);
    Click(form_->openImageItem);
    WaitForBackgroundWork();
  }
  // An image of a.ogg, an empty file and b.ogg, without boot code.
  std::string WriteFirstImage() {
    Click(Firmware().noBootCode);
    List().DropPaths({Path("a.ogg"), Path("empty.ogg"), Path("b.ogg")});
    const std::string image = Path("first.img");
    WriteImageFile(image);
    return image;
  }
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(WindowImageTest, OpenedImageIsWrittenAgainWithAnAddedFile) {
  MakeFile("a.ogg", 1000);
  MakeFile("empty.ogg", 0);
  MakeFile("b.ogg", 70000);
  MakeFile("new.ogg", 513);
  MainWindow& form = StartWindow();
  const std::string first = WriteFirstImage();

  OpenImage(first);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  EXPECT_EQ(dialogs_.openAsked.back().filter, "Device Image or Dump|*.img;*.bin|All Files|*");
  ASSERT_EQ(List().Count(), 3);
  EXPECT_EQ(List().Line(0), "(in image) --> will be A_OGG001.OGG");
  EXPECT_EQ(List().Line(2), "(in image) --> will be B_OGG003.OGG");
  List().DropPaths({Path("new.ogg")});
  EXPECT_EQ(List().Line(3), Path("new.ogg") + " --> will be NEW_O004.OGG");

  const std::string second = Path("second.img");
  const DeviceSettings settings = form.CurrentSettings();
  WriteImageFile(second);
  EXPECT_EQ(form.List().count(), 0);
  // What verify --files checks: each file's name, size and bytes against its source.
  const ImageCheck check = CheckImage(
      second, settings,
      std::vector<std::string>{Path("a.ogg"), Path("empty.ogg"), Path("b.ogg"), Path("new.ogg")},
      NoProgress());
  EXPECT_TRUE(check.ok()) << check.fault;
  EXPECT_EQ(check.files.size(), 4u);
}

TEST_F(WindowImageTest, OpenedDumpWritesTheSameImage) {
  MakeFile("a.ogg", 1000);
  MakeFile("empty.ogg", 0);
  MakeFile("b.ogg", 70000);
  StartWindow();
  const std::string first = WriteFirstImage();
  std::filesystem::rename(InFolder("first.img_with_spare.img"), InFolder("chip.bin"));
  OpenImage(Path("chip.bin"));
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  ASSERT_EQ(List().Count(), 3);
  // Moved down and back, the entries still take their bytes from the dump.
  List().ClickRow(0, ClickKind::alone);
  List().PressKey(ListKey::moveDown);
  EXPECT_EQ(List().Line(1), "(in image) --> will be A_OGG002.OGG");
  List().PressKey(ListKey::moveUp);
  WriteImageFile(Path("again.img"));
  EXPECT_TRUE(Bytes(first) == Bytes(Path("again.img")));
}

TEST_F(WindowImageTest, AnImageThatDoesNotReadIsAMessageAndTheListStays) {
  MakeFile("a.ogg", 1000);
  MakeFile("empty.ogg", 0);
  MakeFile("b.ogg", 70000);
  StartWindow();
  const std::string first = WriteFirstImage();
  List().DropPaths({Path("a.ogg")});
  const std::string line = List().Line(0);
  // The first entry's name: 8705 is the root directory of the window's default device.
  const int64_t nameByte = 8705 * 512 + 1;
  test::PokeByte(first, nameByte, 'x');
  OpenImage(first);
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_EQ(dialogs_.shown[0].text.rfind("The image " + first +
                                             " cannot be opened with the device settings from "
                                             "the report " +
                                             first + ".report.txt: Directory entry 1 has 0x78",
                                         0),
            0u)
      << dialogs_.shown[0].text;
  ASSERT_EQ(List().Count(), 1);
  EXPECT_EQ(List().Line(0), line);

  // Files of an image cannot be named in a list file.
  test::PokeByte(first, nameByte, '_');
  OpenImage(first);
  ASSERT_EQ(List().Count(), 3);
  dialogs_.saveAnswers.push_back(Path("list.txt"));
  Click(form_->saveListItem);
  ASSERT_EQ(dialogs_.shown.size(), 2u);
  EXPECT_NE(dialogs_.shown[1].text.find("which a list file cannot name"), std::string::npos);
  EXPECT_FALSE(Exists(Path("list.txt")));
}

}  // namespace
}  // namespace imagegen::ui

namespace imagegen::ui {
namespace {

// Open Image takes the device settings the image was written with, from its report, else from
// its own bytes, shows them and says where they came from; imagegen FILE opens an image or a
// list file as the two menu items do.
TEST_F(WindowImageTest, OpenImageFindsTheSettingsOfTheImage) {
  MakeFile("a.ogg", 1000);
  MakeFile("empty.ogg", 0);
  MakeFile("b.ogg", 70000);
  MainWindow& form = StartWindow();
  Choose(Device().sizeChoice, 15);      // 16 MBytes
  Choose(Device().blockSizeChoice, 3);  // 4 KBytes
  const std::string first = WriteFirstImage();
  const std::string list = Path("list.txt");
  List().DropPaths({Path("a.ogg"), Path("b.ogg")});
  dialogs_.saveAnswers.push_back(list);
  Click(form_->saveListItem);
  Click(form_->clearImageButton);

  const struct {
    std::string path;
    std::string source;
  } opened[] = {{first, "the report " + first + ".report.txt"},
                {first, "the image's own bytes"},
                {first + "_with_spare.img", "the image's own bytes"}};
  for (const auto& c : opened) {
    if (&c == &opened[1]) std::filesystem::rename(first + ".report.txt", Path("report.txt"));
    Choose(Device().sizeChoice, 20);
    Choose(Device().blockSizeChoice, 8);
    OpenImage(c.path);
    ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
    EXPECT_EQ(List().Count(), 3);
    EXPECT_EQ(ChoiceText(Device().sizeChoice), "16 MBytes");
    EXPECT_EQ(ChoiceText(Device().blockSizeChoice), "4 KBytes");
    const std::string status = Text(form_->statusLine);
    EXPECT_EQ(status.rfind("Opened ", 0), 0u) << status;
    const std::string said = " with the device settings from " + c.source;
    EXPECT_NE(status.find(said + "; Playing time: "), std::string::npos) << status;
  }

  Choose(Device().sizeChoice, 20);
  form.OpenFile(list);
  ASSERT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
  ASSERT_EQ(List().Count(), 2);
  EXPECT_EQ(List().Line(1), Path("b.ogg") + " --> will be B_OGG002.OGG");
  EXPECT_EQ(ChoiceText(Device().sizeChoice), "16 MBytes");
  form.OpenFile(first);
  WaitForBackgroundWork();
  EXPECT_EQ(List().Count(), 3);
  EXPECT_EQ(List().Line(0), "(in image) --> will be A_OGG001.OGG");
  form.OpenFile(Path("none.txt"));
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_NE(dialogs_.shown[0].text.find(Path("none.txt")), std::string::npos)
      << dialogs_.shown[0].text;
}

}  // namespace
}  // namespace imagegen::ui
