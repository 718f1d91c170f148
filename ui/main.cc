// The window program: the application title, the window Form1, and the event loop until the
// window is closed.
#include <QApplication>
#include <QDir>
#include <QIcon>
#include <cstdio>

#include "model/hooks.h"
#include "ui/platform/application.h"
#include "ui/platform/qt_dialogs.h"
#include "ui/unit1.h"

namespace {

// Qt would stop with its own terse message when there is no display to open the window on.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

// The program's icon in every size the build drew from its SVG (see ui/CMakeLists.txt).
QIcon ProgramIcon() {
  QIcon icon;
  const QDir sizes(":/icons");
  for (const QString& name : sizes.entryList(QDir::Files)) icon.addFile(sizes.filePath(name));
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HasDisplay()) {
    std::fprintf(stderr,
                 "imagegen: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                 "is set); run it in a desktop session, or write images with imagegen-cli.\n");
    return 1;
  }
  QApplication qtApplication(argc, argv);
  qtApplication.setWindowIcon(ProgramIcon());
  imagegen::ui::Application application;
  application.SetTitle(imagegen::kApplicationTitle);
  imagegen::ui::QtDialogs dialogs;
  imagegen::ui::TForm1 Form1(application, dialogs);
  dialogs.SetOwner(&Form1);
  Form1.show();
  return qtApplication.exec();
}
