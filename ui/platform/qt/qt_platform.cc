#include "ui/platform/qt/qt_platform.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "ui/platform/qt/drive_folders.h"
#include "ui/platform/qt/qt_window.h"

namespace imagegen::ui {

namespace {

// The program's icon in every size the build drew from its SVG (see CMakeLists.txt); a program
// built without it, such as a test, shows the desktop's default icon.
QIcon ProgramIcon() {
  QIcon icon;
  const QDir sizes(":/icons");
  for (const QString& name : sizes.entryList(QDir::Files)) icon.addFile(sizes.filePath(name));
  return icon;
}

}  // namespace

QtPlatform::QtPlatform(int& argc, char** argv) : application_(argc, argv) {
  application_.setWindowIcon(ProgramIcon());
}

void QtPlatform::SetTitle(const std::string& title) {
  title_ = title;
  if (mainWindow_) mainWindow_->setWindowIconText(ToQt(title_));
}

std::unique_ptr<Window> QtPlatform::CreateMainWindow(const std::string& caption, int clientWidth,
                                                     int clientHeight, const Font& font) {
  auto window = std::make_unique<QtWindow>(caption, clientWidth, clientHeight, font);
  mainWindow_ = window->Widget();
  dialogs_.SetOwner(window->Widget());
  SetTitle(title_);
  return window;
}

std::unique_ptr<Window> QtPlatform::CreateDialogWindow(const std::string& caption, int clientWidth,
                                                       int clientHeight, const Font& font) {
  return std::make_unique<QtWindow>(caption, clientWidth, clientHeight, font, mainWindow_.data());
}

// A queued call to a functor of the application object is an event in the UI thread's queue;
// Qt makes posting it safe from any thread.
void QtPlatform::PostToUiThread(std::function<void()> task) {
  QMetaObject::invokeMethod(&application_, std::move(task), Qt::QueuedConnection);
}

void QtPlatform::SetClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(ToQt(text));
}

std::string QtPlatform::ClipboardText() const { return FromQt(QApplication::clipboard()->text()); }

DriveFolder QtPlatform::Drive(char letter) const { return LinuxDriveFolder(letter); }

std::string QtPlatform::CurrentDirectory() const {
  // A working directory removed under the program's feet leaves the home folder to start from.
  QString start = QDir::currentPath();
  if (!QFileInfo(start).isDir()) start = QDir::homePath();
  return FromQt(start);
}

std::string QtPlatform::LocalPath(const std::string& shown) const {
  return QFile::encodeName(ToQt(shown)).toStdString();
}

std::string QtPlatform::ShownPath(const std::string& local) const {
  return FromQt(QFile::decodeName(local.c_str()));
}

namespace {

// Qt would stop with its own terse message when there is no display to open the window on.
bool HasDisplay() {
  return !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
         !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

}  // namespace

std::unique_ptr<Platform> StartPlatform(int& argc, char** argv, const PlatformOptions& options,
                                        std::string& whyNot) {
  if (options.offscreen && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (!HasDisplay()) {
    whyNot = "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
#ifdef __GLIBC__
  // Blocks of 128 KiB and more come from the system and go back to it when freed. Left to
  // itself, the C library raises that bound whenever such a block is freed (the window's icon
  // converted for the desktop frees several), and larger blocks then stay in the heap after use.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
  return std::make_unique<QtPlatform>(argc, argv);
}

}  // namespace imagegen::ui
