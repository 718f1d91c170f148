// Test helpers for failures: a write attempted as the command line makes it, with what it
// said and how many files the process had open before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/image_check.h"
#include "faulty_disk.h"
#include "model/errors.h"
#include "model/integer_text.h"
#include "os/disk.h"
#include "test_support.h"

namespace imagegen::test {

// The files open through the test's disk, which are the outputs and the sources of a write,
// and, where the system lists them (/proc/self/fd), every file the process holds open.
inline int CountOpenFiles() {
  const auto* disk = dynamic_cast<const FaultyDisk*>(&os::CurrentDisk());
  int count = disk ? disk->openFiles() : 0;
#ifdef __linux__
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
#endif
  return count;
}

struct Outcome {
  std::string error;      // what() of the error that ended the attempt; empty when it went through
  std::string errorKind;  // "FileError", "UserError" or "ConversionError"
  std::string message;    // FileError::message(), the short text of the kind of failure
  std::string path;       // FileError::path()
  bool added = true;      // every source was taken into the list
  std::string refusal;    // why a source was not taken
  int openBefore = 0, openAfter = 0;
};

// Adds the sources and writes the three files; any error is caught and described.
inline Outcome AttemptThreeFiles(const std::string& imagePath, const DeviceSettings& settings,
                                 const std::vector<std::string>& sources, RecordingProgress& hooks,
                                 Measuring measuring = Measuring::readThrough) {
  Outcome outcome;
  outcome.openBefore = CountOpenFiles();
  try {
    DeviceLayout layout;
    ImageList list;
    RecalcLayout(settings, list, layout);
    for (const std::string& source : sources) {
      if (const AddResult added = AddOneFile(source, list, layout, measuring); !added) {
        outcome.added = false;
        outcome.refusal = added.refusal;
        break;
      }
    }
    if (outcome.added) {
      hooks.messages =
          NoticeTexts(WriteImageFiles({imagePath, settings, list, hooks}, FixedClock()));
    }
  } catch (const FileError& e) {
    outcome = {e.what(),      "FileError",     e.message(),       e.path(),
               outcome.added, outcome.refusal, outcome.openBefore};
  } catch (const ConversionError& e) {
    outcome = {e.what(),        "ConversionError", "", "", outcome.added,
               outcome.refusal, outcome.openBefore};
  } catch (const UserError& e) {
    outcome = {e.what(), "UserError", "", "", outcome.added, outcome.refusal, outcome.openBefore};
  }
  outcome.openAfter = CountOpenFiles();
  return outcome;
}

// Writes attempted with bad input or under faults, each on a test's disk that fails where the
// test says and counts the files left open.
class BadInput : public ::testing::Test {
 protected:
  Outcome Attempt(const DeviceSettings& settings, const std::vector<std::string>& sources,
                  Measuring measuring = Measuring::readThrough) {
    hooks_ = RecordingProgress();
    Outcome o = AttemptThreeFiles(image_, settings, sources, hooks_, measuring);
    EXPECT_EQ(o.openBefore, o.openAfter) << "a file was left open after: " << o.error;
    return o;
  }
  // Writes the list as it stands when the file is added; change() runs between add and write.
  Outcome AddThenWrite(const std::string& source, const std::function<void()>& change) {
    hooks_ = RecordingProgress();
    Outcome o;
    o.openBefore = CountOpenFiles();
    DeviceLayout layout;
    ImageList list;
    RecalcLayout(SmallSpiDevice(), list, layout);
    EXPECT_TRUE(AddOneFile(source, list, layout));
    change();
    try {
      hooks_.messages =
          NoticeTexts(WriteImageFiles({image_, SmallSpiDevice(), list, hooks_}, FixedClock()));
    } catch (const FileError& e) {
      o.error = e.what();
      o.errorKind = "FileError";
      o.message = e.message();
      o.path = e.path();
    } catch (const UserError& e) {
      o.error = e.what();
      o.errorKind = "UserError";
    }
    o.openAfter = CountOpenFiles();
    EXPECT_EQ(o.openBefore, o.openAfter) << "a file was left open after: " << o.error;
    return o;
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  void ExpectNoOutputs() {
    EXPECT_FALSE(Exists(image_));
    EXPECT_FALSE(Exists(ReportPath(image_)));
    EXPECT_FALSE(Exists(SparePath(image_)));
  }
  void RemoveOutputs() {
    std::filesystem::remove(image_);
    std::filesystem::remove(ReportPath(image_));
    std::filesystem::remove(SparePath(image_));
  }
  ImageCheck Verify(const DeviceSettings& settings) {
    return CheckImage(image_, settings, std::nullopt, NoProgress());
  }
  ImageCheck Verify(const DeviceSettings& settings, const std::vector<std::string>& sources) {
    return CheckImage(image_, settings, sources, NoProgress());
  }

  FaultyDisk disk_;
  os::DiskInUse diskInUse_{disk_};
  ScratchFolder folder_;
  std::string image_ = folder_ / "x.img";
  RecordingProgress hooks_;
};

}  // namespace imagegen::test
