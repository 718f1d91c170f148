// Dialogs answered from a script, so that no test waits on a modal window.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/dialogs.h"

namespace imagegen::ui {

class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    std::string caption;
    std::string text;
    bool error = false;
  };
  struct Asked {
    std::string fileName;
    std::string filter;
  };

  // The answers the next file dialogs give; nothing (std::nullopt) is a cancel.
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<std::optional<std::string>> openAnswers;
  std::vector<Asked> saveAsked;
  std::vector<Asked> openAsked;
  std::deque<std::optional<std::string>> folderAnswers;
  std::vector<std::string> folderAsked;  // the folder each folder dialog opened at
  std::vector<Shown> shown;

  std::optional<std::string> AskSavePath(const std::string& fileName,
                                         const std::string& filter) override {
    saveAsked.push_back({fileName, filter});
    return Next(saveAnswers);
  }
  std::optional<std::string> AskOpenPath(const std::string& fileName,
                                         const std::string& filter) override {
    openAsked.push_back({fileName, filter});
    return Next(openAnswers);
  }
  std::optional<std::string> AskFolder(const std::string&, const std::string& start) override {
    folderAsked.push_back(start);
    return Next(folderAnswers);
  }
  void ShowMessage(const std::string& caption, const std::string& text) override {
    shown.push_back({caption, text, false});
  }
  void ShowError(const std::string& caption, const std::string& text) override {
    shown.push_back({caption, text, true});
  }

 private:
  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) {
      ADD_FAILURE() << "a file dialog was opened that the test did not expect";
      return std::nullopt;
    }
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace imagegen::ui
