// "Write Image File": the image, its report and its spare copy written on a worker thread, with
// the progress it reports and a Cancel (the write button while it runs, or Escape) that leaves
// nothing under the final names. While it runs, the window's other events are held.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "model/device_settings.h"
#include "model/image_list.h"
#include "model/progress_sink.h"
#include "output/build_report.h"
#include "output/image_plan.h"
#include "ui/platform/background_work.h"
#include "ui/sink_from_worker.h"
#include "ui/window_services.h"
#include "ui/work_progress.h"

namespace imagegen::ui {

class ImageWriting {
 public:
  // What the write asks of the rest of the window.
  class Neighbours {
   public:
    virtual ~Neighbours() = default;
    // Checks and asks what comes before the image's name is asked for; false stops the write.
    virtual bool ReadyToWrite() = 0;
    virtual DeviceSettings CurrentSettings() const = 0;
    virtual const ImageList& List() const = 0;
    // The missing boot code file was asked about, and the user chose to write without it.
    virtual bool MissingBootCodeAccepted() const = 0;
    // The bar beside the bold line, shown for the work while the result lives.
    virtual std::unique_ptr<WorkProgress> ShowWorkProgress() = 0;
    // How the window draws the write's progress.
    virtual ProgressSink& WindowProgress() = 0;
    virtual void ShowBoldLine(const std::string& text) = 0;
    virtual void PaintNow() = 0;
    // The image at path was written as plan says.
    virtual void ImageWritten(const std::string& path, const ImagePlan& plan) = 0;
  };

  ImageWriting(Container& client, const WindowServices& services, Neighbours& neighbours);
  ~ImageWriting();
  // The menu's Cancel Write, shown only while a write runs.
  void ConnectEvents(MenuItem& cancelItem);

  void WriteImageClick();
  void CancelWriteClick();
  bool Writing() const { return writing_; }

  // The controls, by role; each placed under the window's rules' name for it.
  Button* writeImageButton;  // "Write Image File"; "Cancel" while a write runs
  SaveFileDialog imageSaveDialog;

 private:
  // Writes the image on a worker thread while this thread runs the event loop for the progress
  // it reports and for Cancel, holding every other event; returns the plan written, or throws
  // what the write threw (WriteStopped when cancelled).
  ImagePlan WriteInBackground(const std::string& path, const DeviceSettings& settings);
  // On the write's own thread: the write's steps, with its notices shown between them.
  ImagePlan WriteShowingNotices(const std::string& path, const DeviceSettings& settings,
                                SinkFromWorker& progress);
  // The window while a write runs: the write button says Cancel, Escape cancels, other events
  // are held.
  void ShowWriting(bool writing);

  const WindowServices& services_;
  Neighbours& neighbours_;
  MenuItem* cancelWriteItem_ = nullptr;
  SystemClock clock_;
  std::unique_ptr<BackgroundWork> work_;
  bool writing_ = false;
  std::atomic<bool> stopAsked_{false};  // Cancel, pressed before the work's thread began too
};

}  // namespace imagegen::ui
