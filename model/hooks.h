// What the core tells the user while it works. A build without a window leaves every step
// empty; the window and the command line show them.
#pragma once

#include <cstdint>
#include <string>

namespace imagegen {

struct DeviceLayout;

// The program's name: the application title when no long work is running.
inline const std::string kApplicationTitle = "Image Generator";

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
  // Show what has changed at once, while the long operation goes on.
  virtual void RepaintNow() {}
  // Empty the two file-information texts (the chosen file's path and size).
  virtual void ClearFileInformation() {}
  // Bytes of image data written so far out of the expected total, called often while writing.
  virtual void ShowByteProgress(int64_t /*done*/, int64_t /*total*/) {}
};

}  // namespace imagegen
