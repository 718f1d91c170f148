// Times "Add All" in the window on Qt's offscreen platform, for comparison with the command
// line's dry run over the same folder. Prints the elapsed seconds on standard output, and the
// number of entries and of window repaints on standard error. With --write, "Write Image File"
// follows, with no boot code, into the folder OUT (the image, its report and the spare copy
// under the name the window offers), and its seconds go to standard error too.
//
//   bench_window_add_all FOLDER [--write OUT]
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QWindow>
#include <cstdio>
#include <cstring>
#include <string>

#include "ui/main_window.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"
#include "ui/platform/qt/qt_window.h"
#include "ui/progress_texts.h"

namespace {

// Answers every dialog at once; a message would stop add all, so it is counted and reported.
// The image is saved in saveFolder under the name offered, or not at all when it is empty. The
// window offers a whole path once it remembers the folder of an earlier write: only its name
// is taken.
class SilentDialogs : public imagegen::ui::Dialogs {
 public:
  int messages = 0;
  std::string saveFolder;
  std::optional<std::string> AskSavePath(const std::string& offered, const std::string&) override {
    if (saveFolder.empty()) return std::nullopt;
    return saveFolder + "/" + offered.substr(offered.find_last_of('/') + 1);
  }
  std::optional<std::string> AskOpenPath(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> AskOpenPaths(const std::string&) override { return {}; }
  std::optional<std::string> AskFolder(const std::string&, const std::string&) override {
    return std::nullopt;
  }
  void ShowMessage(const std::string&, const std::string& text) override { Report(text); }
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
  // A file listed already is added again: the measured run adds every name.
  int AskChoice(const std::string&, const std::string&, const std::vector<std::string>&,
                int) override {
    return 0;
  }
  void ShowError(const std::string&, const std::string& text) override { Report(text); }

 private:
  void Report(const std::string& text) {
    ++messages;
    std::fprintf(stderr, "message: %s\n", text.c_str());
  }
};

// Counts the paint events of the window's widgets while add all runs.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  const bool write = argc == 4 && std::strcmp(argv[2], "--write") == 0;
  if (argc != 2 && !write) {
    std::fprintf(stderr, "usage: bench_window_add_all FOLDER [--write OUT]\n");
    return 2;
  }
  std::string whyNot;
  auto platform = imagegen::ui::StartPlatform(argc, argv, {.offscreen = true}, whyNot);
  if (!platform) {
    std::fprintf(stderr, "bench_window_add_all: %s\n", whyNot.c_str());
    return 1;
  }
  platform->SetTitle(imagegen::ui::kApplicationTitle);
  SilentDialogs dialogs;
  if (write) dialogs.saveFolder = platform->ShownPath(argv[3]);
  imagegen::ui::MainWindow form(*platform, dialogs);
  form.PlatformWindow().Show();
  form.Browser().folderList->SetDirectory(platform->ShownPath(argv[1]));
  // Let the offscreen window be exposed, so that repaints paint.
  QMainWindow* window = dynamic_cast<imagegen::ui::QtWindow&>(form.PlatformWindow()).Widget();
  for (int i = 0; i < 10 && !window->windowHandle()->isExposed(); ++i)
    QApplication::processEvents();
  QApplication::processEvents();

  PaintCounter counter;
  QApplication::instance()->installEventFilter(&counter);
  QElapsedTimer timer;
  timer.start();
  form.Browser().addAllButton->Click();
  const double seconds = timer.nsecsElapsed() / 1e9;

  const int added = form.List().count();
  const int paints = counter.paints;
  if (write) {
    form.Firmware().noBootCode->Select();
    timer.restart();
    form.Writer().writeImageButton->Click();
    std::fprintf(stderr, "write: %.3f s\n", timer.nsecsElapsed() / 1e9);
  }

  std::printf("%.3f\n", seconds);
  std::fprintf(stderr, "%d files listed, %d entries added, %d widget paints, %d messages\n",
               form.Browser().fileList->Count(), added, paints, dialogs.messages);
  return dialogs.messages == 0 ? 0 : 1;
}
