// The window program: the application title, the window Form1, and the event loop until the
// window is closed.
#include <QApplication>

#include "model/hooks.h"
#include "ui/platform/application.h"
#include "ui/platform/qt_dialogs.h"
#include "ui/unit1.h"

int main(int argc, char** argv) {
  QApplication qtApplication(argc, argv);
  imagegen::ui::Application application;
  application.SetTitle(imagegen::kApplicationTitle);
  imagegen::ui::QtDialogs dialogs;
  imagegen::ui::TForm1 Form1(application, dialogs);
  dialogs.SetOwner(&Form1);
  Form1.show();
  return qtApplication.exec();
}
