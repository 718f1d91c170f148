// The window's event handlers.
#include "model/errors.h"
#include "model/megabytes_text.h"
#include "model/source_file.h"
#include "model/user_settings.h"
#include "os/system_error.h"
#include "ui/display/layout_texts.h"
#include "ui/main_window.h"
#include "ui/recent_lists.h"
#include "ui/remembered_folders.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

DeviceSettings MainWindow::CurrentSettings() const {
  DeviceSettings settings;
  device_->ReadSettings(settings);
  firmware_->ReadSettings(settings);
  return settings;
}

void MainWindow::RecalcLayout() {
  try {
    imagegen::RecalcLayout(CurrentSettings(), imageList_, layout_);
  } catch (...) {
    // A forced start that is not a number: the device figures are new by then, and shown; the
    // rest of the display stays as it was.
    layoutDisplay_->ShowDeviceFigures(layout_);
    throw;
  }
  ShowLayout();
}

void MainWindow::AboutClick() { ShowMessage(kAboutText + std::string(FirmwareBuildText()) + "\r"); }

void MainWindow::ClearImageClick() {
  imagegen::ClearImage(CurrentSettings(), imageList_, layout_);
  ShowLayout();
  ShowImageListLines();
}

void MainWindow::QuitClick() {
  if (MayClose()) window_->Close();
}

}  // namespace imagegen::ui
