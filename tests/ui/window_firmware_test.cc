// The built-in players' firmware in the window: without it the choice stays and the window says
// once where it looked; the write is refused before an image name is asked; the folder chosen
// in File > "Player Firmware Folder..." is remembered, and the status line names the firmware
// that went into the image.
#include "model/player_firmware.h"
#include "os/directory.h"
#include "tests/fake_firmware.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

using Bytes = std::vector<uint8_t>;

TEST_F(WindowTest, APlayerWithoutFirmwareIsKeptSaidOnceAndNotWritten) {
  MakeFile("song.ogg", 3000);
  const test::NoRememberedFirmware none;
  StartWindow();
  const std::string missing =
      MissingFirmwareMessage(*FirmwareKindOf(BootChoice::bootRP_SPI), "", kFirmwareHintWindow);
  EXPECT_NE(std::string::npos, missing.find("File > Player Firmware Folder..."));

  Click(Firmware().spiPlayerBoot);
  EXPECT_TRUE(Checked(Firmware().spiPlayerBoot));
  EXPECT_EQ("16 MBytes", ChoiceText(Device().sizeChoice));  // the preset still applies
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_EQ(missing, dialogs_.shown[0].text);
  EXPECT_FALSE(dialogs_.shown[0].error);
  Click(Firmware().noBootCode);
  Click(Firmware().spiPlayerBoot);
  EXPECT_EQ(1u, dialogs_.shown.size()) << "said once";

  DoubleClickFile("song.ogg");
  Click(Writer().writeImageButton);
  EXPECT_TRUE(dialogs_.saveAsked.empty()) << "no image name is asked for";
  ASSERT_EQ(2u, dialogs_.shown.size());
  EXPECT_EQ(missing, dialogs_.shown[1].text);
  EXPECT_TRUE(dialogs_.shown[1].error);
  EXPECT_FALSE(Exists(InFolder("kt5428.img")));

  // The NAND player has its own firmware, and its own message.
  Click(Firmware().nandPlayerBoot);
  ASSERT_EQ(3u, dialogs_.shown.size());
  EXPECT_NE(std::string::npos, dialogs_.shown[2].text.find("rp_nand.img"));
}

TEST_F(WindowTest, TheFirmwareFolderChosenIsRememberedAndNamedAfterAWrite) {
  MakeFile("song.ogg", 3000);
  const test::NoRememberedFirmware none;
  const std::string fw = test::WriteFakeFirmware(InFolder("fw"));
  test::WriteFileText(InFolder("wrong/rp_spi.img"), "QENT");
  std::filesystem::create_directory(InFolder("nothing"));
  StartWindow();

  // A folder without the firmware, or with a wrong file, is refused and not remembered.
  dialogs_.folderAnswers = {InFolder("nothing"), InFolder("wrong")};
  Click(form_->firmwareFolderItem);
  Click(form_->firmwareFolderItem);
  ASSERT_EQ(2u, dialogs_.shown.size());
  EXPECT_EQ("The folder " + InFolder("nothing") +
                " holds neither rp_spi.img nor rp_nand.img; choose the folder that holds the "
                "player firmware",
            dialogs_.shown[0].text);
  EXPECT_EQ("The firmware file " + os::JoinPath(InFolder("wrong"), "rp_spi.img") +
                " has 4 bytes, but rp_spi.img has exactly 812; put the player's own "
                "rp_spi.img there, as it came from the chip's maker",
            dialogs_.shown[1].text);
  EXPECT_EQ("", RememberedFirmwareFolder());

  dialogs_.shown.clear();
  dialogs_.folderAnswers = {fw};
  Click(form_->firmwareFolderItem);
  EXPECT_EQ(fw, RememberedFirmwareFolder());
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_NE(std::string::npos,
            dialogs_.shown[0].text.find(os::JoinPath(fw, "rp_spi.img") + " (SHA-256 "));
  EXPECT_NE(std::string::npos,
            dialogs_.shown[0].text.find(os::JoinPath(fw, "rp_nand.img") + " (SHA-256 "));

  Click(Firmware().spiPlayerBoot);
  DoubleClickFile("song.ogg");
  dialogs_.saveAnswers.push_back(InFolder("x.img"));
  Click(Writer().writeImageButton);
  ASSERT_EQ(1u, dialogs_.shown.size()) << dialogs_.shown.back().text;
  const Bytes spi = test::FakeFirmwareBytes(BootChoice::bootRP_SPI);
  const Bytes image = test::ReadFileRange(InFolder("x.img"), 0, 812);
  EXPECT_EQ(spi, image);
  EXPECT_EQ("Wrote " + InFolder("x.img") + ", x.img.report.txt and x.img_with_spare.img: 1 file, " +
                std::to_string(std::filesystem::file_size(InFolder("song.ogg"))) +
                " bytes, with the player firmware " + os::JoinPath(fw, "rp_spi.img") +
                " (SHA-256 " + Sha256Hex(spi.data(), spi.size()).substr(0, 16) + ")",
            Text(form_->statusLine));
}

TEST_F(WindowTest, AboutSaysWhetherFirmwareIsBuiltIn) {
  StartWindow();
  Click(form_->aboutItem);
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_NE(std::string::npos, dialogs_.shown[0].text.find(FirmwareBuildText()));
}

}  // namespace
}  // namespace imagegen::ui
