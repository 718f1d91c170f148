// A window on Qt's offscreen platform, started in a fresh temporary working directory.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <fstream>
#include <memory>
#include <string>

#include "tests/ui/fake_dialogs.h"
#include "ui/platform/application.h"
#include "ui/unit1.h"

namespace imagegen::ui {

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    previousDirectory_ = QDir::currentPath();
    QDir::setCurrent(folder_.path());
    previousNumbers_ = std::setlocale(LC_NUMERIC, nullptr);
  }
  void TearDown() override {
    QDir::setCurrent(previousDirectory_);
    std::setlocale(LC_NUMERIC, previousNumbers_.c_str());
  }

  // A numeric locale whose decimal separator is a comma; false when none is installed.
  static bool UseDecimalCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"})
      if (std::setlocale(LC_NUMERIC, name)) return true;
    return false;
  }

  // Files to create before the window starts, since it lists the working directory at start.
  std::string MakeFile(const std::string& name, size_t bytes) {
    const std::string path = Folder() + "/" + name;
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    return path;
  }
  std::string Folder() const { return folder_.path().toStdString(); }

  TForm1& StartWindow() {
    application_.SetTitle("Image Generator");
    form_ = std::make_unique<TForm1>(application_, dialogs_);
    return *form_;
  }

  // Clicks a control as the user does.
  static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
  // Clicks the file list's entry with the given name.
  void ClickFile(const QString& name) {
    TFileListBox* list = form_->FileListBox1;
    const int row = list->Names().indexOf(name);
    ASSERT_GE(row, 0) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(row, 0)).center());
  }

  QTemporaryDir folder_;
  QString previousDirectory_;
  std::string previousNumbers_;
  Application application_;
  FakeDialogs dialogs_;
  std::unique_ptr<TForm1> form_;
};

}  // namespace imagegen::ui
