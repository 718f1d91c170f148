/*
 * Runs modal file, folder and message dialogs and turns their outcome into plain values: paths in
 * the file system's bytes, a yes or no, or the index of an answer. Each call builds its dialog on
 * the stack over the window that owner_ picks at that moment, runs it with exec() and reads the
 * result afterwards. Dialogs that return an answer also pass through UncoverOwner before the
 * caller goes on; plain messages do not.
 */
#include "ui/platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace imagegen::ui {

// Takes the active window only if it is a direct child of the main window. A message box opened
// over such a child has the child as its parent, so the main window is chosen instead, as it is
// when no window of the program is active. Before SetOwner the result is null and dialogs have no
// owner.
QtDialogs::DialogOwner::operator QWidget*() const {
  QWidget* active = QApplication::activeWindow();
  return active && mainWindow && active->window() != mainWindow &&
                 active->parentWidget() == mainWindow
             ? active
             : mainWindow;
}

namespace {

constexpr qint64 kUncoverMilliseconds = 100;

// The caller's work may start at once and keep the event loop from running: the window paints
// what the dialog covered first. The display tells it so a moment after the dialog is gone.
void UncoverOwner(QDialog& dialog) {
  dialog.hide();
  QElapsedTimer waited;
  waited.start();
  // One processEvents call returns as soon as the queue is empty, so the loop repeats until the
  // time is up. User input stays queued, so that no click starts another command before the caller
  // has its answer; timers and posted tasks still run.
  while (waited.elapsed() < kUncoverMilliseconds)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
}

std::optional<std::string> RunFileDialog(QWidget* owner, QFileDialog::AcceptMode mode,
                                         const std::string& fileName, const std::string& filter) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
  // Only the description before the bar is shown; its pattern applies.
  dialog.setNameFilter(QtNameFilter(filter));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  // The name is used as typed, without an added extension, and an existing file is replaced
  // without a question.
  dialog.setDefaultSuffix(QString());
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // A trailing slash means a folder: "images/" only opens it, while "images/disk.img" opens the
  // folder with that file name filled in.
  if (!fileName.empty() && (fileName.back() == '/' || fileName.back() == '\\'))
    dialog.setDirectory(QString::fromStdString(fileName));
  else if (!fileName.empty())
    dialog.selectFile(QString::fromStdString(fileName));
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  UncoverOwner(dialog);
  if (!accepted) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

// Lines of the program's messages end with a carriage return; Qt breaks lines at line feeds.
QString MessageText(const std::string& text) {
  // The pairs must go first: replacing single carriage returns first would turn "a\r\nb" into
  // "a\n\nb", with an empty line between.
  QString shown = QString::fromStdString(text);
  shown.replace("\r\n", "\n");
  shown.replace('\r', '\n');
  return shown;
}

void RunMessageBox(QWidget* owner, QMessageBox::Icon icon, const std::string& caption,
                   const std::string& text) {
  QMessageBox box(icon, QString::fromStdString(caption), MessageText(text), QMessageBox::Ok, owner);
  box.setTextFormat(Qt::PlainText);
  // In the window's own font the About lines fit the box's width without being wrapped.
  if (owner) box.setFont(owner->font());
  // The box needs its final size before it is centred. With 1920 x 1040 available from the origin
  // and a box of 400 x 200, the centres (959, 519) and (199, 99) put its corner at (760, 420).
  box.adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    box.move(screen->availableGeometry().center() - box.rect().center());
  box.exec();
}

}  // namespace

// "Name|*.a;*.b|Other|*" in Qt's words: "Name (*.a *.b);;Other (*)".
QString QtNameFilter(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  if (parts.size() < 2) return parts.value(0);
  QStringList filters;
  // Parts are taken in pairs, and a description without a pattern at the end is dropped: "A|*.a|B"
  // gives "A (*.a)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return filters.join(";;");
}

std::optional<std::string> QtDialogs::AskSavePath(const std::string& fileName,
                                                  const std::string& filter) {
  return RunFileDialog(owner_, QFileDialog::AcceptSave, fileName, filter);
}

std::optional<std::string> QtDialogs::AskOpenPath(const std::string& fileName,
                                                  const std::string& filter) {
  return RunFileDialog(owner_, QFileDialog::AcceptOpen, fileName, filter);
}

std::vector<std::string> QtDialogs::AskOpenPaths(const std::string& filter) {
  QFileDialog dialog(owner_);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  dialog.setNameFilter(QtNameFilter(filter));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  UncoverOwner(dialog);
  std::vector<std::string> paths;
  // Cancelling leaves the list empty.
  if (accepted)
    for (const QString& path : dialog.selectedFiles())
      paths.push_back(QFile::encodeName(path).toStdString());
  return paths;
}

std::optional<std::string> QtDialogs::AskFolder(const std::string& title,
                                                const std::string& start) {
  // The start folder is decoded from the file system's bytes, the reverse of the encoding on
  // return, so an earlier answer can be passed back.
  QFileDialog dialog(owner_, QString::fromStdString(title), QFile::decodeName(start.c_str()));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  UncoverOwner(dialog);
  if (!accepted) return std::nullopt;
  return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

void QtDialogs::ShowMessage(const std::string& caption, const std::string& text) {
  RunMessageBox(owner_, QMessageBox::NoIcon, caption, text);
}

void QtDialogs::ShowError(const std::string& caption, const std::string& text) {
  RunMessageBox(owner_, QMessageBox::Critical, caption, text);
}

bool QtDialogs::AskYesNo(const std::string& caption, const std::string& text) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), MessageText(text),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  box.setTextFormat(Qt::PlainText);
  // Enter pressed at once answers No, and so does Escape, since Qt takes the only button with the
  // No role for it.
  box.setDefaultButton(QMessageBox::No);
  if (owner_) box.setFont(owner_->font());
  const bool yes = box.exec() == QMessageBox::Yes;
  UncoverOwner(box);
  return yes;
}

// answers must not be empty, and preferred must be an index into it, as it is used unchecked.
int QtDialogs::AskChoice(const std::string& caption, const std::string& text,
                         const std::vector<std::string>& answers, int preferred) {
  QMessageBox box(QMessageBox::Question, QString::fromStdString(caption), MessageText(text),
                  QMessageBox::NoButton, owner_);
  box.setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> buttons;
  // The buttons are kept in the order of the answers, so a button's position is the index
  // returned, wherever the style places it: the second answer gives 1.
  for (const std::string& answer : answers)
    buttons.push_back(box.addButton(QString::fromStdString(answer), QMessageBox::AcceptRole));
  box.setDefaultButton(buttons[size_t(preferred)]);
  // With several buttons that all have the accept role, Qt finds no escape button itself and would
  // ignore Escape and the close button.
  box.setEscapeButton(buttons[size_t(preferred)]);
  if (owner_) box.setFont(owner_->font());
  box.exec();
  UncoverOwner(box);
  const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
  return chosen == buttons.end() ? preferred : int(chosen - buttons.begin());
}

}  // namespace imagegen::ui
