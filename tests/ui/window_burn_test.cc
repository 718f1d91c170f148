// File > "Burn to SPI Flash..." and "Read SPI Flash to File...", with a fake programmer in the
// place of flashrom and the hardware: Detect shows the chip, or a choice among the definitions
// that match; the burn runs in the background with progress and Cancel; a chip larger than the
// image's device is asked about; an image that is not sound never reaches the programmer; the
// result reaches the status line; a chip is read into a new file only; the programmer is
// remembered for the next start. And once with the real flashrom and its emulated chip, where
// Debian's flashrom is installed.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "burn/flashrom_finder.h"
#include "burn/image_for_burning.h"
#include "model/sha256.h"
#include "tests/ui/window_fixture.h"

namespace imagegen::ui {
namespace {

// 16 << 20 is 16777216, the byte count that the expected texts below spell out beside "16 MiB".
// Changing the size or the name here changes those texts too.
const burn::Chip kChip16{"Winbond", "W25Q128.V", 16 << 20};

burn::BurnProblem Problem(burn::BurnFailure failure, std::string message) {
  burn::BurnProblem problem;
  problem.failure = failure;
  problem.message = std::move(message);
  return problem;
}

// Answers as the test sets it, and keeps what it was asked. A burn may be held at a point of
// its writing until the test lets it go on, or until it is stopped.
class FakeProgrammer : public ChipProgrammer {
 public:
  // The state the test and the fake both hold. The window owns the programmer it is given, so the
  // test reaches it through this struct instead, and the records go on when a second window gets a
  // second fake. The lock guards the lists while work runs in the background; the tests set and
  // read them without it, before work starts or after it has ended. The atomics are the fields
  // meant to be used during a burn.
  struct Shared {
    std::mutex lock;
    std::vector<burn::Chip> chips = {kChip16};  // more than one: several definitions match
    burn::BurnProblem detectProblem;
    std::vector<std::string> flashromPaths;
    std::vector<std::string> programmers;
    std::vector<burn::BurnRequest> burns;
    std::vector<burn::ReadRequest> reads;
    std::atomic<bool> holdWriting{false};
    std::atomic<bool> writingHeld{false};  // the burn waits at its first quarter
    std::atomic<bool> stopSeen{false};
    std::string flashromMissing;  // the message for a flashrom looked for and not found
  };
  explicit FakeProgrammer(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

  // Only an empty path can be answered with flashromMissing. A path that was given is accepted
  // without a look at the disk, so the same fake fails before the user chooses a flashrom and
  // succeeds afterwards. The path is recorded in either case.
  burn::BurnProblem FindFlashrom(const std::string& path) override {
    std::lock_guard lock(shared_->lock);
    shared_->flashromPaths.push_back(path);
    if (path.empty() && !shared_->flashromMissing.empty())
      return Problem(burn::BurnFailure::flashromMissing, shared_->flashromMissing);
    return {};
  }
  burn::Detection Detect(const std::string& programmer, ProgressSink&) override {
    // Found takes the same lock and std::mutex is not recursive, so it has to return before the
    // lock is taken here; the other way round this thread would lock the mutex twice.
    burn::Detection detection = Found("");
    std::lock_guard lock(shared_->lock);
    shared_->programmers.push_back(programmer);
    return detection;
  }
  // Begin records the request before anything can refuse it, so burns counts attempts and not
  // finished burns. A chip that is too large, and then allowed, leaves two entries.
  burn::BurnResult Burn(const burn::BurnRequest& request, ProgressSink& progress) override {
    burn::BurnResult result;
    if (!Begin(shared_->burns, request, result)) return result;
    if (result.chip.bytes > request.deviceBytes && !request.allowLargerChip) {
      result.problem = Problem(burn::BurnFailure::chipLarger, "larger");
      return result;
    }
    const int64_t total = result.chip.bytes;
    // A quarter of the chip is reported before the hold, so a held burn has a known state to
    // check: 250 on the progress bar and a quarter of the KiB in the label.
    progress.Progress(ProgressPhase::writingChip, total / 4, total);
    if (shared_->holdWriting) {
      // Set after the progress call, so a test that sees this flag knows the quarter was already
      // reported.
      shared_->writingHeld = true;
      // The limit keeps a failed test from leaving the burn waiting without end. When it runs out
      // with no stop asked, the burn goes on and succeeds.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!progress.StopAsked() && shared_->holdWriting &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      // A stop is looked for only in a held burn. Without holdWriting the fake runs to its end
      // whatever Cancel does, so a test of Cancel must set the hold first.
      if (progress.StopAsked()) {
        shared_->stopSeen = true;
        result.problem = Problem(burn::BurnFailure::stopped,
                                 "Stopped: the chip is left partly written; burn it again before "
                                 "it is used.");
        result.problem.chipTouched = true;
        return result;
      }
    }
    progress.Progress(ProgressPhase::readingChipBack, total, total);
    // Fixed results that the status line test spells out again: "2.5 s" and 64 times 'a', the
    // length of a SHA-256 in hex.
    result.bytes = total;
    result.seconds = 2.5;
    result.sha256 = std::string(64, 'a');
    return result;
  }
  burn::ReadResult ReadChip(const burn::ReadRequest& request, ProgressSink&) override {
    burn::ReadResult result;
    if (!Begin(shared_->reads, request, result)) return result;
    // Four bytes stand for the whole chip, while the result reports the chip's full size. The
    // seconds are not set, and the read test expects them as "0.0 s".
    std::ofstream(request.outputPath, std::ios::binary) << "chip";
    result.bytes = result.chip.bytes;
    result.sha256 = std::string(64, 'b');
    return result;
  }

 private:
  // Keeps the request and finds the chip for it, as a burn or read begins: false when none is.
  template <class Request, class Result>
  bool Begin(std::vector<Request>& requests, const Request& request, Result& result) {
    {
      // The inner block ends the lock before Found takes it again; holding it over that call would
      // lock the mutex twice.
      std::lock_guard lock(shared_->lock);
      requests.push_back(request);
    }
    const burn::Detection detection = Found(request.chipName);
    result.problem = detection.problem;
    result.chip = detection.chip;
    result.candidates = detection.candidates;
    // Called for a chip that was found and not for a failed search. In a burn this comes before
    // the size check, so the chip is announced even when the burn is then refused as chipLarger.
    if (result.problem.ok()) request.chipFound(detection.chip);
    return result.problem.ok();
  }
  // The chip on the programmer, as Detect finds it: named, the definitions that match, or none.
  burn::Detection Found(const std::string& chipName) {
    std::lock_guard lock(shared_->lock);
    burn::Detection detection;
    detection.problem = shared_->detectProblem;
    if (!detection.problem.ok()) return detection;
    // An empty name matches each chip, a given name only its equal. With MX25L12805D and
    // MX25L12835F set, "" gives two candidates and chipAmbiguous, while "MX25L12835F" gives one
    // candidate and that chip.
    for (const burn::Chip& chip : shared_->chips)
      if (chipName.empty() || chip.name == chipName) detection.candidates.push_back(chip);
    // The candidates stay in the detection beside the problem, since they are what the window
    // offers as a choice; chip itself is left unset.
    if (detection.candidates.size() > 1) {
      detection.problem = Problem(burn::BurnFailure::chipAmbiguous, "several");
      return detection;
    }
    if (detection.candidates.empty()) {
      detection.problem = Problem(burn::BurnFailure::chipNotFound, "No chip answers.");
      return detection;
    }
    detection.chip = detection.candidates.front();
    return detection;
  }

  std::shared_ptr<Shared> shared_;
};

class BurnWindowTest : public WindowTest {
 protected:
  // May be called twice in one test, where the second window plays the next start of the program.
  // Each window needs a fake of its own, because ownership moves to it, but both fakes share
  // fake_.
  MainWindow& StartBurningWindow() {
    MainWindow& form = StartWindow();
    form.Burning().UseProgrammer(std::make_unique<FakeProgrammer>(fake_));
    return form;
  }
  BurnDialog& OpenBurn() {
    Click(form_->burnItem);
    return *form_->Burning().Burning();
  }
  BurnDialog& OpenRead() {
    Click(form_->readChipItem);
    return *form_->Burning().Reading();
  }
  // Runs the event loop until the work on the programmer has ended and its results are shown.
  void WaitForWork() {
    // Longer than the 30 seconds a held burn waits at most, so a burn that nobody stops still ends
    // within this wait. Events must be processed here, as the results are shown through the event
    // loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (form_->Burning().Running() && std::chrono::steady_clock::now() < until) {
      TestPlatform().ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A fatal assertion returns only from this helper; the test that called it goes on to its next
    // line.
    ASSERT_FALSE(form_->Burning().Running()) << "the work did not end";
  }
  // Runs the event loop until pred holds.
  void WaitUntil(const std::function<bool()>& pred) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!pred() && std::chrono::steady_clock::now() < until) {
      TestPlatform().ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // pred is evaluated anew here after the loop has seen it hold, so it must be a condition that
    // stays true and not one that passes by.
    ASSERT_TRUE(pred());
  }
  // An SPI image of one small file without boot code, written by the window.
  std::string WriteSpiImage() {
    // The device and the boot code are chosen before the write, and the save answer is queued
    // before the click that asks for it.
    MakeFile("a.ogg", 3000);
    Click(Device().spiMemory);
    Click(Firmware().noBootCode);
    form_->imageListBox->DropPaths({InFolder("a.ogg")});
    const std::string image = InFolder("player.img");
    dialogs_.saveAnswers.push_back(image);
    Click(Writer().writeImageButton);
    // EXPECT and not ASSERT, because a function that returns a value cannot use a fatal assertion.
    // The message is evaluated only on failure, so back() is not called on an empty list.
    EXPECT_TRUE(dialogs_.shown.empty()) << dialogs_.shown.back().text;
    return image;
  }
  std::string Status() { return Text(form_->statusLine); }
  // Joins the texts of all the message boxes shown, errors or not, for the output of a failed
  // check.
  std::string Errors() {
    std::string texts;
    for (const FakeDialogs::Shown& shown : dialogs_.shown) texts += shown.text + "\n";
    return texts;
  }

  // Made anew for each test, as the fixture is, so no records or settings pass from one test to
  // another.
  std::shared_ptr<FakeProgrammer::Shared> fake_ = std::make_shared<FakeProgrammer::Shared>();
};

TEST_F(BurnWindowTest, DetectShowsTheChipAndTheProgrammerIsRememberedForTheNextStart) {
  StartBurningWindow();
  BurnDialog& dialog = OpenBurn();
  EXPECT_TRUE(dialog.PlatformWindow().Visible());
  EXPECT_EQ("Burn to SPI Flash", dialog.PlatformWindow().Caption());
  EXPECT_EQ("ch341a_spi", dialog.programmerEdit->Text()) << "the first time";
  EXPECT_EQ("Not detected yet", dialog.chipFound->Text());
  // The spaces around the programmer are there on purpose: the fake must receive it, and the
  // windows must remember it, without them.
  dialog.programmerEdit->SetText(" serprog:dev=/dev/ttyUSB0:115200 ");
  Click(dialog.detectButton);
  WaitForWork();

  EXPECT_EQ("Winbond W25Q128.V, 16 MiB (16777216 bytes)", dialog.chipFound->Text());
  EXPECT_FALSE(dialog.chipChoice->Enabled()) << "nothing to choose";
  ASSERT_EQ(1u, fake_->programmers.size());
  EXPECT_EQ("serprog:dev=/dev/ttyUSB0:115200", fake_->programmers[0]);
  EXPECT_TRUE(dialogs_.shown.empty()) << Errors();

  // The read window, and the next start, take the programmer used last.
  EXPECT_EQ("serprog:dev=/dev/ttyUSB0:115200", OpenRead().programmerEdit->Text());
  StartBurningWindow();
  EXPECT_EQ("serprog:dev=/dev/ttyUSB0:115200", OpenBurn().programmerEdit->Text());
}

TEST_F(BurnWindowTest, SeveralMatchingDefinitionsAreAChoiceThatTheBurnTakes) {
  MainWindow& form = StartBurningWindow();
  const std::string image = WriteSpiImage();
  // Both chips get exactly the size of the image's device, so the burn is not refused as
  // chipLarger and the choice alone is tested.
  const int64_t deviceBytes = burn::DeviceBytes(form.CurrentSettings());
  fake_->chips = {{"Macronix", "MX25L12805D", deviceBytes},
                  {"Macronix", "MX25L12835F", deviceBytes}};
  BurnDialog& dialog = OpenBurn();
  Click(dialog.detectButton);
  WaitForWork();
  ComboBox& choice = *dialog.chipChoice;
  EXPECT_TRUE(choice.Enabled());
  EXPECT_EQ(-1, choice.ItemIndex()) << "the user chooses; none is taken for them";
  EXPECT_NE(std::string::npos, dialog.chipFound->Text().find("choose"));
  EXPECT_TRUE(dialogs_.shown.empty()) << Errors();

  // Burning before a choice is refused before the programmer is touched.
  Click(dialog.startButton);
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_NE(std::string::npos, dialogs_.shown[0].text.find("choose the one printed on the chip"));
  EXPECT_TRUE(fake_->burns.empty());

  choice.Choose(1);
  EXPECT_EQ(burn::ChipText(fake_->chips[1]), dialog.chipFound->Text());
  Click(dialog.startButton);
  WaitForWork();
  ASSERT_EQ(1u, fake_->burns.size());
  // The chosen name travels in the request, and by it the fake narrows its two definitions to one.
  // With an empty name this burn would end as chipAmbiguous.
  EXPECT_EQ("MX25L12835F", fake_->burns[0].chipName);
  EXPECT_EQ(image, fake_->burns[0].imagePath);
  // The chip named by the burn stays the choice for the next chip of the same kind.
  EXPECT_TRUE(choice.Enabled());
  EXPECT_EQ(1, choice.ItemIndex());
  EXPECT_EQ(0u, Status().find("Burned")) << Status();
}

TEST_F(BurnWindowTest, TheWrittenImageIsBurnedAndTheResultReachesTheStatusLine) {
  MainWindow& form = StartBurningWindow();
  // Written before the burn window opens, which then offers this path by itself.
  const std::string image = WriteSpiImage();
  const int64_t deviceBytes = burn::DeviceBytes(form.CurrentSettings());
  fake_->chips = {{"Winbond", "W25Q64.V", deviceBytes}};
  BurnDialog& dialog = OpenBurn();
  EXPECT_EQ(image, dialog.fileEdit->Text()) << "the image just written";
  // Started without Detect: the burn looks for the chip on its own, with an empty chip name, and
  // finds the only one there is.
  Click(dialog.startButton);
  // Checked before the test runs the event loop again, so the buttons have to change in the click
  // itself.
  EXPECT_FALSE(dialog.startButton->Enabled()) << "not twice at once";
  EXPECT_FALSE(dialog.detectButton->Enabled());
  EXPECT_TRUE(dialog.cancelButton->Enabled());
  WaitForWork();

  ASSERT_EQ(1u, fake_->burns.size()) << Errors();
  EXPECT_EQ(deviceBytes, fake_->burns[0].deviceBytes);
  EXPECT_FALSE(fake_->burns[0].allowLargerChip);
  const std::string burned = "Burned " + burn::ChipText(fake_->chips[0]) + ": " +
                             std::to_string(deviceBytes) + " bytes in 2.5 s, SHA-256 " +
                             std::string(64, 'a');
  EXPECT_EQ(burned, Status());
  EXPECT_EQ(burned, dialog.progressLabel->Text());
  EXPECT_EQ(burned, dialog.progressLabel->ShownText()) << "shown whole, not shortened";
  EXPECT_TRUE(dialog.startButton->Enabled());
  EXPECT_FALSE(dialog.cancelButton->Enabled());
  EXPECT_TRUE(dialogs_.shown.empty()) << Errors();
}

TEST_F(BurnWindowTest, AChipLargerThanTheImagesDeviceIsAskedAbout) {
  MainWindow& form = StartBurningWindow();
  WriteSpiImage();
  fake_->chips = {{"Winbond", "W25Q256.V", 2 * burn::DeviceBytes(form.CurrentSettings())}};
  BurnDialog& dialog = OpenBurn();
  // Cleared so that the counts below start with this burn, whatever was asked while the image was
  // written.
  dialogs_.asked.clear();
  dialogs_.yesNoAfterwards.reset();
  // One answer for each click on the start button: No to the first question, Yes to the second.
  dialogs_.yesNoAnswers = {false, true};
  Click(dialog.startButton);
  WaitForWork();
  ASSERT_EQ(1u, dialogs_.asked.size()) << Status();
  EXPECT_NE(std::string::npos, dialogs_.asked[0].text.find("is larger than the device the image "
                                                           "was made for"))
      << dialogs_.asked[0].text;
  EXPECT_EQ(1u, fake_->burns.size()) << "No: not burned";
  EXPECT_EQ(std::string::npos, Status().find("Burned"));

  Click(dialog.startButton);  // Yes: burned anew, allowed this time
  WaitForWork();
  // One request from the first click and two from the second: the No is not remembered and neither
  // is a permission, so the second click again tries without allowLargerChip, is refused, asks,
  // and after the Yes sends a third request with it set.
  ASSERT_EQ(3u, fake_->burns.size());
  EXPECT_TRUE(fake_->burns[2].allowLargerChip);
  EXPECT_EQ(0u, Status().find("Burned Winbond W25Q256.V")) << Status();
  EXPECT_NE(std::string::npos, Status().find("; the volume uses the first")) << Status();
}

TEST_F(BurnWindowTest, ProgressShowsAndCancelStopsTheBurn) {
  MainWindow& form = StartBurningWindow();
  WriteSpiImage();
  fake_->chips = {{"Winbond", "W25Q", burn::DeviceBytes(form.CurrentSettings())}};
  // Set before the start, or the burn could pass its first quarter before the test looks.
  fake_->holdWriting = true;
  BurnDialog& dialog = OpenBurn();
  Click(dialog.startButton);
  // Both conditions are needed: the flag is set by the burn itself, while the label changes only
  // once the event loop has brought the progress to the window.
  WaitUntil([&] {
    return fake_->writingHeld && dialog.progressLabel->Text().rfind("Writing: ", 0) == 0;
  });
  // Progress is reported in bytes and shown in KiB. For a chip of 16 MiB, kib would be 16384 and
  // the label "Writing: 4096 of 16384 KiB".
  const int64_t kib = fake_->chips[0].bytes >> 10;
  EXPECT_EQ("Writing: " + std::to_string(kib / 4) + " of " + std::to_string(kib) + " KiB",
            dialog.progressLabel->Text());
  EXPECT_TRUE(dialog.progressBar->Showing());
  EXPECT_EQ(250, dialog.progressBar->Filled());
  // The first 12 characters are the vendor, a space and the name; the size that follows depends on
  // the device.
  EXPECT_EQ("Winbond W25Q", dialog.chipFound->Text().substr(0, 12)) << "the chip the burn found";

  // The window closed: the work goes on, and its end still reaches the status line.
  Click(dialog.closeButton);
  EXPECT_FALSE(dialog.PlatformWindow().Visible());
  EXPECT_TRUE(form.Burning().Running());
  // Opening again shows the same dialog object, so the reference taken before the close is still
  // the one to click on.
  OpenBurn();
  Click(dialog.cancelButton);
  WaitForWork();
  EXPECT_TRUE(fake_->stopSeen);
  EXPECT_EQ("Stopped: the chip is left partly written; burn it again before it is used.", Status());
  EXPECT_FALSE(dialog.progressBar->Showing());
  EXPECT_TRUE(dialog.startButton->Enabled());
  EXPECT_TRUE(dialogs_.shown.empty()) << "a cancel is no error: " << Errors();
}

TEST_F(BurnWindowTest, AnImageThatIsNotSoundNeverReachesTheProgrammer) {
  StartBurningWindow();
  const std::string bad = MakeFile("bad.img", 4096);
  BurnDialog& dialog = OpenBurn();
  EXPECT_EQ("", dialog.fileEdit->Text()) << "no image written in this run";
  dialogs_.openAnswers.push_back(bad);
  Click(dialog.chooseFileButton);
  EXPECT_EQ(bad, dialog.fileEdit->Text());
  Click(dialog.startButton);
  WaitForWork();
  // The fake has a chip ready and would have accepted the burn, so an empty list means that the
  // image was checked first.
  EXPECT_TRUE(fake_->burns.empty());
  EXPECT_TRUE(fake_->flashromPaths.empty()) << "not even flashrom is looked for";
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_EQ(0u, dialogs_.shown[0].text.find("The image " + bad + " is not sound: "))
      << dialogs_.shown[0].text;
  EXPECT_EQ("Not burned: " + dialogs_.shown[0].text, Status());
}

TEST_F(BurnWindowTest, AFailureOfTheProgrammerIsItsMessage) {
  StartBurningWindow();
  // With this set, Found returns before it looks at the chips, so the chip that the fake holds by
  // default is not reported.
  fake_->detectProblem =
      Problem(burn::BurnFailure::programmerNotFound, "No programmer answers: is it plugged in?");
  BurnDialog& dialog = OpenRead();
  Click(dialog.detectButton);
  WaitForWork();
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_TRUE(dialogs_.shown[0].error);
  EXPECT_EQ("No programmer answers: is it plugged in?", dialogs_.shown[0].text);
  EXPECT_EQ("None found", dialog.chipFound->Text());
}

TEST_F(BurnWindowTest, AChipIsReadIntoANewFileOnly) {
  StartBurningWindow();
  const std::string existing = MakeFile("old.img", 10);
  BurnDialog& dialog = OpenRead();
  EXPECT_EQ("Read SPI Flash to File", dialog.PlatformWindow().Caption());
  // The existing file is refused twice, once when it is chosen and once at the start, which gives
  // the two messages counted below. No request reaches the fake until the path is replaced.
  dialogs_.saveAnswers.push_back(existing);
  Click(dialog.chooseFileButton);
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_NE(std::string::npos, dialogs_.shown[0].text.find("is there already")) << Errors();
  Click(dialog.startButton);
  EXPECT_EQ(2u, dialogs_.shown.size()) << "refused again at Read";
  EXPECT_TRUE(fake_->reads.empty());

  const std::string chip = InFolder("chip.img");
  dialog.fileEdit->SetText(chip);
  Click(dialog.startButton);
  WaitForWork();
  ASSERT_EQ(1u, fake_->reads.size());
  EXPECT_EQ(chip, fake_->reads[0].outputPath);
  EXPECT_EQ("ch341a_spi", fake_->reads[0].programmer);
  EXPECT_EQ("Read Winbond W25Q128.V, 16 MiB (16777216 bytes): 16777216 bytes in 0.0 s, SHA-256 " +
                std::string(64, 'b') + " into " + chip,
            Status());
  // Still the two refusals from before: the read that succeeded added no message.
  EXPECT_EQ(2u, dialogs_.shown.size()) << Errors();
}

TEST_F(BurnWindowTest, WhereFlashromIsIsAskedOnWindowsAndRemembered) {
  StartBurningWindow();
  fake_->flashromMissing = "flashrom.exe was not found: put a flashrom for Windows beside it.";
  BurnDialog& dialog = OpenBurn();
  // Where the program does not ask for flashrom's place the dialog has no such field, and the rest
  // of the test would use a null pointer.
  if (!kAsksWhereFlashromIs) {
    EXPECT_EQ(nullptr, dialog.flashromEdit);
    return;
  }
  Click(dialog.detectButton);
  WaitForWork();
  ASSERT_EQ(1u, dialogs_.shown.size());
  EXPECT_EQ(fake_->flashromMissing, dialogs_.shown[0].text);

  // The content does not matter, as the fake does not open the file; what counts is that the path
  // is no longer empty.
  const std::string flashrom = MakeFile("flashrom.exe", 10);
  dialogs_.openAnswers.push_back(flashrom);
  Click(dialog.chooseFlashromButton);
  Click(dialog.detectButton);
  WaitForWork();
  EXPECT_EQ(1u, dialogs_.shown.size()) << Errors();
  EXPECT_EQ(flashrom, fake_->flashromPaths.back());
  StartBurningWindow();
  EXPECT_EQ(flashrom, OpenBurn().flashromEdit->Text());
}

// The window names itself as the program to put flashrom.exe beside, not the command line.
TEST_F(BurnWindowTest, AMissingFlashromIsToBePutBesideTheWindowsProgram) {
  // The real programmer and not the fake, asked for a path in the test's folder where no file was
  // made.
  const burn::BurnProblem problem =
      MakeFlashromProgrammer()->FindFlashrom(InFolder("no flashrom here.exe"));
  EXPECT_EQ(burn::BurnFailure::flashromMissing, problem.failure);
#ifdef _WIN32
  EXPECT_NE(std::string::npos, problem.message.find("beside imagegen.exe,")) << problem.message;
#else
  EXPECT_NE(std::string::npos, problem.message.find("apt-get install flashrom")) << problem.message;
#endif
}

// The window's burn and read with Debian's flashrom driving its emulated chip: the image just
// written goes onto the chip, padded with erased bytes, and the chip read back into a new file
// is the same.
TEST_F(BurnWindowTest, FlashromBurnsTheWrittenImageAndReadsTheChipBack) {
  if (!burn::FindFlashrom("", "imagegen.exe").problem.ok()) GTEST_SKIP() << "no flashrom 1.3 here";
  MakeFile("a.ogg", 150000);
  // StartWindow and not StartBurningWindow, so the window keeps its own programmer, the one that
  // runs flashrom.
  MainWindow& form = StartWindow();
  Click(Device().spiMemory);
  Choose(Device().sizeChoice, 13);  // "4 MBytes", the size of the emulated SST25VF032B
  Click(Firmware().noBootCode);
  form_->imageListBox->DropPaths({InFolder("a.ogg")});
  const std::string image = InFolder("player.img");
  dialogs_.saveAnswers.push_back(image);
  Click(Writer().writeImageButton);
  // The device must be exactly as large as the emulated chip, 4194304 bytes; a smaller one would
  // bring up the question about a larger chip.
  ASSERT_EQ(4 << 20, burn::DeviceBytes(form.CurrentSettings()));
  std::ifstream written(image, std::ios::binary);
  std::string padded((std::istreambuf_iterator<char>(written)), {});
  // Erased flash reads as 0xFF, so this is what the whole chip should hold after the burn. The
  // SHA-256 is taken over the padded bytes, not over the image file alone.
  padded.resize(4 << 20, char(0xFF));
  const std::string sha256 =
      Sha256Hex(reinterpret_cast<const uint8_t*>(padded.data()), padded.size());
  // The dummy programmer keeps the emulated chip's content in this file between runs of flashrom,
  // so the later read finds what the burn wrote, and the test can compare the file directly.
  const std::string programmer = "dummy:emulate=SST25VF032B,image=" + InFolder("chip.bin");

  BurnDialog& burning = OpenBurn();
  EXPECT_EQ(image, burning.fileEdit->Text());
  burning.programmerEdit->SetText(programmer);
  Click(burning.startButton);
  WaitForWork();
  EXPECT_EQ(0u, Status().find("Burned SST SST25VF032B, 4 MiB (4194304 bytes): 4194304 bytes in "))
      << Status() << "\n"
      << Errors();
  EXPECT_NE(std::string::npos, Status().find("SHA-256 " + sha256)) << Status();
  std::ifstream chip(InFolder("chip.bin"), std::ios::binary);
  // Compared inside EXPECT_TRUE so that a failure does not print two strings of 4 MiB each.
  EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(chip)), {}) == padded);

  BurnDialog& reading = OpenRead();
  EXPECT_EQ(programmer, reading.programmerEdit->Text()) << "the programmer used last";
  const std::string readBack = InFolder("read back.img");
  reading.fileEdit->SetText(readBack);
  Click(reading.startButton);
  WaitForWork();
  EXPECT_EQ(0u, Status().find("Read SST SST25VF032B")) << Status();
  std::ifstream read(readBack, std::ios::binary);
  EXPECT_TRUE(std::string((std::istreambuf_iterator<char>(read)), {}) == padded);
  EXPECT_TRUE(dialogs_.shown.empty()) << Errors();
}

}  // namespace
}  // namespace imagegen::ui
