// Image list files: what is written reads back the same, and every bad line is refused with the
// file, the line and what is wrong.
#include "model/image_list_file.h"

#include <gtest/gtest.h>

#include "model/image_list.h"
#include "test_support.h"

namespace imagegen {
namespace {

using test::RecordingProgress;
using test::ScratchFolder;
using test::WriteFileOfSize;

// The message of the error that parsing text as /lists/a.list gives; empty when it parses.
std::string ParseError(const std::string& text) {
  // Only ListFileError is caught; an exception of another type leaves the helper and fails the
  // calling test.
  try {
    ParseImageListText(text, "/lists/a.list");
  } catch (const ListFileError& e) {
    return e.what();
  }
  return "";
}

TEST(ImageListFile, SettingsAndPathsReadBackAsWritten) {
  DeviceSettings defaults;
  defaults.bootFileName = "/boot/myplayercode.img";
  DeviceSettings spiPlayer;
  ApplySpiPlayerPreset(spiPlayer);
  spiPlayer.bootChoice = BootChoice::bootRP_SPI;
  spiPlayer.forceStart = true;
  spiPlayer.forcedStartText = "$40";
  DeviceSettings bootFileInFolder;
  // This file lies below the list's own folder, so it can be written as a relative path and must
  // still read back as the full one.
  bootFileInFolder.bootFileName = "/lists/boot/code.img";
  bootFileInFolder.accessTimeText = "120";
  DeviceSettings bootFileWithLeadingBlank;
  // Blanks around a setting's value are dropped on reading, so the blank that starts this name
  // must survive in some other way.
  bootFileWithLeadingBlank.bootFileName = "/lists/ boot.img";
  DeviceSettings bootFileNamedLikeAChoice;
  // Relative to /lists this path would be just rp_spi, which as a boot value means the built-in
  // choice. It has to come back as a file.
  bootFileNamedLikeAChoice.bootFileName = "/lists/rp_spi";
  DeviceSettings noBoot;
  noBoot.bootChoice = BootChoice::emptyBoot;
  noBoot.memoryKind = MemoryKind::spi;
  noBoot.pageKind = PageKind::small;
  noBoot.sizeIndex = 0;
  noBoot.blockIndex = 11;

  // Names that would read as a comment, a setting or a blank line if written bare.
  const std::vector<std::string> paths = {
      "/lists/music/01 intro.ogg", "/elsewhere/b.ogg",   "/lists/#hash.ogg", "/lists/size = 3.ogg",
      "/lists/  lead.ogg",         "/lists/trail.ogg  ", "/lists/empty",     "/lists/Grüße ♪.ogg",
      "/lists/music/01 intro.ogg"};
  // The views point into the strings of paths, which therefore must stay alive and unchanged while
  // the loop runs.
  const std::vector<std::string_view> views(paths.begin(), paths.end());
  for (const DeviceSettings& settings :
       {defaults, spiPlayer, bootFileInFolder, bootFileWithLeadingBlank, bootFileNamedLikeAChoice,
        noBoot}) {
    const std::string text = ImageListText(settings, views, "/lists/a.list");
    const ImageListFile file = ParseImageListText(text, "/lists/a.list");
    const DeviceSettings& read = file.settings;
    EXPECT_EQ(settings.memoryKind, read.memoryKind) << text;
    EXPECT_EQ(settings.sizeIndex, read.sizeIndex) << text;
    EXPECT_EQ(settings.blockIndex, read.blockIndex) << text;
    EXPECT_EQ(settings.pageKind, read.pageKind) << text;
    EXPECT_EQ(settings.forceStart, read.forceStart) << text;
    EXPECT_EQ(settings.forcedStartText, read.forcedStartText) << text;
    EXPECT_EQ(settings.accessTimeText, read.accessTimeText) << text;
    EXPECT_EQ(settings.bootChoice, read.bootChoice) << text;
    // The boot setting holds either a named choice or a file, so the file name is compared only
    // when the choice is a file.
    if (settings.bootChoice == BootChoice::bootFile) {
      EXPECT_EQ(settings.bootFileName, read.bootFileName) << text;
    }
    // The loop below indexes file.files by the positions of paths, so a differing count has to end
    // the test here. The path listed twice must also come back twice.
    ASSERT_EQ(paths.size(), file.files.size()) << text;
    for (size_t i = 0; i < paths.size(); ++i) EXPECT_EQ(paths[i], file.files[i].path) << text;
  }
}

TEST(ImageListFile, WrittenTextIsPlainToReadAndDiff) {
  DeviceSettings settings;
  ApplySpiPlayerPreset(settings);
  settings.bootChoice = BootChoice::bootRP_SPI;
  const std::vector<std::string_view> paths = {"/lists/music/a.ogg", "/other/b.ogg"};
  // The path below /lists is written relative to that folder, while the one outside it stays
  // absolute. The order of the files is the order in the image, so they are not sorted.
  EXPECT_EQ(
      "# Image Generator image list: the device, then the files in the order of the image.\n"
      "# Relative paths are taken from this file's folder.\n"
      "memory = spi\n"
      "size = 16 MBytes\n"
      "block = 4 KBytes\n"
      "page = small\n"
      "access-time = 70\n"
      "boot = rp_spi\n"
      "\n"
      "music/a.ogg\n"
      "/other/b.ogg\n",
      ImageListText(settings, paths, "/lists/a.list"));
}

TEST(ImageListFile, ReadsWhatPeopleWrite) {
  // A byte order mark and CR LF line ends from a Windows editor, comments anywhere, blanks
  // around settings, short forms of sizes, a preset that fills in what is not given.
  const ImageListFile file = ParseImageListText(
      "\xEF\xBB\xBF# demo board\r\n"
      "  preset = rp_spi\r\n"
      "\r\n"
      "size=32M\r\n"
      "   # the songs\r\n"
      "songs/a.ogg\r\n"
      "./b.ogg\r\n",
      "/lists/a.list");
  // Memory, block and boot are not given in the text and come from the preset. The size that is
  // given replaces the preset's 16 MBytes: sizes double from 512 B at index 0, so 32 MBytes is
  // index 16.
  EXPECT_EQ(MemoryKind::spi, file.settings.memoryKind);
  EXPECT_EQ(16, file.settings.sizeIndex);
  EXPECT_EQ(3, file.settings.blockIndex);
  EXPECT_EQ(BootChoice::bootRP_SPI, file.settings.bootChoice);
  ASSERT_EQ(2u, file.files.size());
  EXPECT_EQ("/lists/songs/a.ogg", file.files[0].path);
  EXPECT_EQ(6, file.files[0].line);
  EXPECT_EQ("/lists/b.ogg", file.files[1].path);
  // A list in the current folder keeps its relative paths as they are.
  EXPECT_EQ("songs/a.ogg", ParseImageListText("songs/a.ogg\n", "a.list").files[0].path);
}

TEST(ImageListFile, EveryBadLineIsNamedWithWhatIsWrong) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"sise = 16M\n",
       "/lists/a.list:1: unknown setting 'sise'; the settings are memory, size, block, page, "
       "start-sector, access-time, boot, preset, firmware"},
      {"# device\nsize = 7M\n",
       "/lists/a.list:2: unknown nominal size '7M'; choose one of 512 B, 1 KB, 2 KB, 4 KB, 8 KB, "
       "16 KB, 32 KB, 64 KB, 128 KB, 256 KB, 512 KB, 1 MByte, 2 MBytes, 4 MBytes, 8 MBytes, 16 "
       "MBytes, 32 MBytes, 64 MBytes, 128 MBytes, 256 MBytes, 512 MBytes, 1 GByte (or a short "
       "form such as 512M, 16K, 512B) for size"},
      {"memory = eeprom\n",
       "/lists/a.list:1: unknown memory kind 'eeprom'; choose nand or spi for memory"},
      {"access-time = 70ns\n",
       "/lists/a.list:1: '70ns' is not a valid integer value for access-time"},
      {"start-sector = \n", "/lists/a.list:1: start-sector has no value"},
      {"size = 16M\nblock = 4K\nsize = 32M\n",
       "/lists/a.list:3: size is given twice (first on line 1)"},
      {"a.ogg\nboot = rp_spi\n",
       "/lists/a.list:2: the setting boot comes after the first file (line 1); settings come "
       "first, and a file of this name needs ./ in front"},
      {"memory = spi\npage = large\n",
       "/lists/a.list:2: page = large, but SPI memory has small pages only; write page = small, "
       "or memory = nand"},
      {"a.ogg\nCaf\xE9.ogg\n",
       "/lists/a.list:2: the text is not UTF-8 (byte 0xE9 in column 4); save the list file as "
       "UTF-8"},
      {"music/\n",
       "/lists/a.list:1: 'music/' names a folder, not a file; list its files one a line"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error, ParseError(c.text)) << c.text;
  // The length is passed because a string built from the bare literal would stop at the NUL. The
  // 14 bytes are 6 for the first line and 8 for the second, NUL and line end included.
  EXPECT_EQ("/lists/a.list:2: a NUL byte in column 2, which no setting or path can hold",
            ParseError(std::string("a.ogg\na\0b.ogg\n", 14)));
  std::string tooMany;
  for (int i = 0; i <= kMaxImageFiles; ++i) tooMany += "f.ogg\n";
  EXPECT_EQ("/lists/a.list:10001: more than 10000 files; the image holds at most 10000",
            ParseError(tooMany));
}

TEST(ImageListFile, MissingFilesAreNamedWithTheirLine) {
  ScratchFolder dir;
  WriteFileOfSize(dir / "a.ogg", 100);
  const std::string list = dir / "a.list";
  test::WriteFileText(list, "boot = code.img\na.ogg\nb.ogg\n");
  try {
    ReadImageListFile(list);
    ADD_FAILURE() << "no error";
  } catch (const ListFileError& e) {
    EXPECT_EQ(list + ":3: File not found: " + (dir / "b.ogg"), e.what());
  }
  // With every listed file in place, the missing boot file is the next thing to be refused, under
  // the line of its setting.
  WriteFileOfSize(dir / "b.ogg", 100);
  try {
    ReadImageListFile(list);
    ADD_FAILURE() << "no error";
  } catch (const ListFileError& e) {
    EXPECT_EQ(list + ":1: Boot code file not found: " + (dir / "code.img"), e.what());
  }
  // The command line's --boot replaces the file's, which then need not be there.
  DeviceOptions overriding;
  SetDeviceOption(overriding, DeviceOption::boot, "rp_nand");
  EXPECT_EQ(2u, ReadImageListFile(list, overriding).files.size());
  // A list file that is itself missing has no line to name, so the plain FileError is expected.
  EXPECT_THROW(ReadImageListFile(dir / "none.list"), FileError);
}

TEST(ImageListFile, ListedFilesBuildTheListThatAddingThemGives) {
  ScratchFolder dir;
  const std::string list = dir / "a.list";
  WriteFileOfSize(dir / "a.ogg", 700 * 512);
  WriteFileOfSize(dir / "b.ogg", 1000);
  test::WriteFileText(list, "memory = spi\nsize = 1M\nblock = 8K\na.ogg\nb.ogg\na.ogg\n");
  const ImageListFile file = ReadImageListFile(list);

  RecordingProgress hooks;
  ImageList fromList, byHand;
  DeviceLayout listLayout, handLayout;
  // Both layouts are computed for their empty lists first, because adding a file checks and moves
  // the counters that are already in the layout.
  RecalcLayout(file.settings, fromList, listLayout);
  RecalcLayout(file.settings, byHand, handLayout);
  AddListedFiles(file, fromList, listLayout, hooks);
  for (const char* name : {"a.ogg", "b.ogg", "a.ogg"})
    ASSERT_TRUE(AddFileToImage(dir / name, byHand, handLayout));
  ASSERT_EQ(byHand.count(), fromList.count());
  for (int i = 0; i < byHand.count(); ++i) EXPECT_EQ(byHand.Line(i), fromList.Line(i));
  EXPECT_EQ(handLayout.nextFreeSector, listLayout.nextFreeSector);
  // The title for an accepted file gives the number of files before it, so the third and last one
  // shows 2.
  EXPECT_EQ("2 - Image Generator", hooks.titles.back());

  // A fourth copy does not fit the 1,998 free sectors: the error names its line.
  test::WriteFileText(list, "memory = spi\nsize = 1M\nblock = 8K\na.ogg\nb.ogg\na.ogg\n\na.ogg\n");
  ImageList full;
  RecalcLayout(file.settings, full, listLayout);
  try {
    AddListedFiles(ReadImageListFile(list), full, listLayout, hooks);
    ADD_FAILURE() << "no error";
  } catch (const ListFileError& e) {
    EXPECT_EQ(list + ":8: Not enough space on device for " + (dir / "a.ogg") +
                  "; choose a larger device or list fewer files",
              e.what());
  }
}

TEST(ImageListFile, WhatAListCannotHoldIsRefusedWhenSaving) {
  DeviceSettings settings;
  settings.bootChoice = BootChoice::bootRP_NAND;
  // The path is taken by value and outlives the view made from it, which is used only until the
  // call returns.
  const auto text = [&](std::string path) {
    const std::vector<std::string_view> paths = {path};
    return ImageListText(settings, paths, "/lists/a.list");
  };
  // A list holds one file a line, so a line end inside a name would read back as two entries.
  EXPECT_THROW(text("/lists/two\nlines.ogg"), UserError);
  // Reading refuses text that is not UTF-8, so a name with the lone byte 0xE9 could be saved but
  // not read again.
  EXPECT_THROW(text("/lists/Caf\xE9.ogg"), UserError);
  // The path used with this value is a good one, so the refusal comes from the access time, which
  // must be an integer.
  settings.accessTimeText = "fast";
  EXPECT_THROW(text("/lists/a.ogg"), UserError);
}

}  // namespace
}  // namespace imagegen
