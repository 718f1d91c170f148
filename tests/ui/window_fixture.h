// The window on whichever platform the test program links, started in a fresh temporary working
// directory. Tests find the controls by their names and drive them as a user does, through the
// platform interface only, so that every backend runs the same tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "model/user_settings.h"
#include "tests/ui/fake_dialogs.h"
#include "tests/unique_folder.h"
#include "ui/main_window.h"
#include "ui/platform/platform.h"

namespace imagegen::ui {

// The platform the test program started, one for the whole run.
Platform& TestPlatform();

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A new folder each time, so that two runs of the tests side by side never share one. Its
    // name is short: the window's lines show the paths in it.
    folder_ = test::MakeUniqueFolder(std::filesystem::temp_directory_path(), "wt");
    previousDirectory_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    previousNumbers_ = std::setlocale(LC_NUMERIC, nullptr);
    // What an earlier test's window kept (dialogs' folders, recent lists) does not reach this one.
    if (const std::string kept = UserSettingsPath(); !kept.empty()) std::filesystem::remove(kept);
  }
  void TearDown() override {
    form_.reset();
    std::filesystem::current_path(previousDirectory_);
    std::setlocale(LC_NUMERIC, previousNumbers_.c_str());
    std::filesystem::remove_all(folder_);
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
  void MakeFolder(const std::string& name) { std::filesystem::create_directory(folder_ / name); }
  std::string Folder() const { return folder_.string(); }
  // A path in the test's folder as the system writes it, with its own separator.
  std::string InFolder(const std::string& name) const { return (folder_ / name).string(); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  // The name in a folder as the window offers it to a file dialog, with the system's separator.
  static std::string InDialogFolder(const std::string& folder, const std::string& name) {
#ifdef _WIN32
    return folder + "\\" + name;
#else
    return folder + "/" + name;
#endif
  }

  MainWindow& StartWindow() {
    TestPlatform().SetTitle("Image Generator");
    // Most tests write files of made-up bytes, no songs: the question before such a write is
    // answered Yes, and the tests of that question set their own answers.
    dialogs_.yesNoAfterwards = true;
    form_ = std::make_unique<MainWindow>(TestPlatform(), dialogs_);
    return *form_;
  }
  const std::string& Title() const { return TestPlatform().Title(); }
  // Runs the event loop until the window's background work (an opened image's songs decoding,
  // a conversion) has ended and its results are shown.
  void WaitForBackgroundWork() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while ((form_->DecodingImageSongs() || form_->Converting()) &&
           std::chrono::steady_clock::now() < until) {
      TestPlatform().ProcessEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(form_->DecodingImageSongs() || form_->Converting()) << "the work did not end";
  }

  // The window's rooms, whose controls the tests reach by their roles.
  FirmwarePanel& Firmware() { return form_->Firmware(); }
  DevicePanel& Device() { return form_->Device(); }
  FileBrowser& Browser() { return form_->Browser(); }
  ImageWriting& Writer() { return form_->Writer(); }
  ImageListFiles& ListFiles() { return form_->ListFiles(); }

  // A room's control, driven and read as the user does.
  static std::string Text(const Label* label) { return label->Text(); }
  static std::string EditText(const Edit* edit) { return edit->Text(); }
  static std::string ChoiceText(const ComboBox* list) { return list->Text(); }
  static bool Checked(const RadioButton* radio) { return radio->Checked(); }
  static bool Checked(const CheckBox* check) { return check->Checked(); }
  static bool Enabled(const Control* control) { return control->Enabled(); }
  static void Click(Button* button) { button->Click(); }
  static void Click(CheckBox* check) { check->Click(); }
  static void Click(RadioButton* radio) { radio->Click(); }
  static void Click(MenuItem* item) { item->Click(); }
  static void Type(Edit* edit, const std::string& text) { edit->SetText(text); }
  static void Choose(ComboBox* list, int index) { list->Choose(index); }

  // The window's control of that name, of the kind the test expects: for tests of the window's
  // picture, which places each control under its name.
  template <class Kind>
  Kind& Find(const std::string& name) {
    auto* control = dynamic_cast<Kind*>(form_->PlatformWindow().FindControl(name));
    if (!control) throw std::runtime_error("the window has no control " + name + " of that kind");
    return *control;
  }
  std::string Text(const std::string& label) { return Find<Label>(label).Text(); }
  std::string EditText(const std::string& edit) { return Find<Edit>(edit).Text(); }
  std::string ChoiceText(const std::string& list) { return Find<ComboBox>(list).Text(); }
  bool Checked(const std::string& name) {
    if (auto* radio = dynamic_cast<RadioButton*>(form_->PlatformWindow().FindControl(name)))
      return radio->Checked();
    return Find<CheckBox>(name).Checked();
  }
  bool Enabled(const std::string& name) { return Find<Control>(name).Enabled(); }

  // Clicks a button, check box or radio button as the user does.
  void Click(const std::string& name) {
    Control* control = form_->PlatformWindow().FindControl(name);
    if (auto* button = dynamic_cast<Button*>(control)) return button->Click();
    if (auto* check = dynamic_cast<CheckBox*>(control)) return check->Click();
    Find<RadioButton>(name).Click();
  }
  void Type(const std::string& edit, const std::string& text) { Find<Edit>(edit).SetText(text); }
  void Choose(const std::string& list, int index) { Find<ComboBox>(list).Choose(index); }
  void ChooseMenu(const std::string& item) {
    MenuItem* menuItem = form_->PlatformWindow().FindMenuItem(item);
    ASSERT_NE(menuItem, nullptr) << item;
    menuItem->Click();
  }
  // The row of the file list's entry with that name.
  int FileRow(const std::string& name) {
    const std::vector<std::string> names = Browser().fileList->Names();
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : int(found - names.begin());
  }
  // Clicks the file list's entry with that name.
  void ClickFile(const std::string& name) {
    const int row = FileRow(name);
    ASSERT_GE(row, 0) << name;
    Browser().fileList->Choose(row);
  }
  void DoubleClickFile(const std::string& name) {
    const int row = FileRow(name);
    ASSERT_GE(row, 0) << name;
    Browser().fileList->Open(row);
  }

  std::filesystem::path folder_;
  std::filesystem::path previousDirectory_;
  std::string previousNumbers_;
  FakeDialogs dialogs_;
  std::unique_ptr<MainWindow> form_;
};

}  // namespace imagegen::ui
