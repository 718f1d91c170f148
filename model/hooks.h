// What the core tells the user while it works. A build without a window leaves every step
// empty; the window and the command line show them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/progress_sink.h"

namespace imagegen {

struct DeviceLayout;

// The application titles. The program's name when no long work is running:
inline const std::string kApplicationTitle = "Image Generator";
// While the spare copy is made:
inline const std::string kSpareCreationTitle = "Spare creation - Image Generator";
// While files are added or written, the count so far ("12", "3/12") before the program's name.
// Into a string the caller keeps, so that counting file after file allocates nothing.
inline void SetCountingTitle(std::string& title, std::string_view count) {
  title.assign(count).append(" - ").append(kApplicationTitle);
}

class Hooks {
 public:
  virtual ~Hooks() = default;

  // The layout display: device figures, usage bar and free-space texts after a layout
  // recomputation, and the file step after each accepted file.
  virtual void ShowDeviceFigures(const DeviceLayout&) {}
  virtual void ShowUsageBar(const DeviceLayout&) {}
  virtual void ShowFreeSpaceTexts(const DeviceLayout&) {}
  virtual void ShowFileAdded(const DeviceLayout&) {}

  // A plain message with one OK button; the operation goes on once it has been read.
  virtual void ShowMessage(const std::string&) {}
  // The program's name on the task bar, used for progress during long work.
  virtual void SetApplicationTitle(const std::string&) {}
  // The bold file-information line, used for progress texts while an image is written.
  virtual void SetProgressText(const std::string&) {}
  // Bring the display up to date while the long operation goes on; a window may hold the
  // repaint back for a moment when the calls come faster than the eye can follow.
  virtual void RepaintNow() {}
  // Empty the two file-information texts (the chosen file's path and size).
  virtual void ClearFileInformation() {}
  // Bytes done so far by the running phase out of its expected total; called often.
  virtual void ShowByteProgress(ProgressPhase, int64_t /*done*/, int64_t /*total*/) {}
  // Whether the user asked the long work to stop; work that can stop asks between its steps.
  virtual bool StopAsked() { return false; }
};

}  // namespace imagegen
