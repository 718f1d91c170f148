// Dialogs answered from a script, so that no test waits on a modal window.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "ui/platform/dialogs.h"

namespace imagegen::ui {

// Stands in for the system's dialogs by pairing a queue of scripted answers with a record of what
// was asked or shown. A test fills the queues before it acts; each question then takes the front
// answer of the queue for its kind, and the test reads the records afterwards. A question that
// finds no answer fails the test through ADD_FAILURE but still returns a value, so the code under
// test runs on to its end. Messages and errors need no answer and are only recorded.
class FakeDialogs : public Dialogs {
 public:
  struct Shown {
    std::string caption;
    std::string text;
    // Messages and errors share one list, which keeps their order; this flag tells them apart.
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
  std::deque<std::vector<std::string>> openManyAnswers;  // none chosen is a cancel
  std::deque<std::optional<std::string>> folderAnswers;
  std::vector<std::string> folderAsked;  // the folder each folder dialog opened at
  std::vector<Shown> shown;
  std::deque<bool> yesNoAnswers;        // the answers the next questions get
  // Unlike a queued answer this one is not used up; while it is unset, a question beyond the queue
  // fails the test.
  std::optional<bool> yesNoAfterwards;  // the answer once those are used up, if any
  std::vector<Shown> asked;             // the questions asked
  // The answers the next questions with buttons of their own get, by the button's text.
  std::deque<std::string> choiceAnswers;
  struct Choice {
    std::string text;
    std::vector<std::string> answers;
  };
  std::vector<Choice> choicesAsked;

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
  // Keeps no record of the call, and has its own copy of the queue handling because a cancel here
  // is an empty list, not std::nullopt.
  std::vector<std::string> AskOpenPaths(const std::string&) override {
    if (openManyAnswers.empty()) {
      ADD_FAILURE() << "a file dialog was opened that the test did not expect";
      return {};
    }
    std::vector<std::string> answer = openManyAnswers.front();
    openManyAnswers.pop_front();
    return answer;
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
  bool AskYesNo(const std::string& caption, const std::string& text) override {
    asked.push_back({caption, text, false});
    // Queued answers go first: with {false} queued and true here, the first question gets false
    // and later ones true.
    if (yesNoAnswers.empty() && yesNoAfterwards) return *yesNoAfterwards;
    if (yesNoAnswers.empty()) {
      ADD_FAILURE() << "a question was asked that the test did not expect: " << text;
      return false;
    }
    const bool answer = yesNoAnswers.front();
    yesNoAnswers.pop_front();
    return answer;
  }
  int AskChoice(const std::string&, const std::string& text,
                const std::vector<std::string>& answers, int preferred) override {
    choicesAsked.push_back({text, answers});
    if (choiceAnswers.empty()) {
      ADD_FAILURE() << "a question was asked that the test did not expect: " << text;
      return preferred;
    }
    const std::string answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    // The script names a button by its exact text and the caller gets its index: "Skip" among
    // {"Add", "Skip"} gives 1. The answer is used up even when no button matches.
    const auto found = std::find(answers.begin(), answers.end(), answer);
    if (found == answers.end()) {
      ADD_FAILURE() << "the question offers no answer " << answer << ": " << text;
      return preferred;
    }
    return int(found - answers.begin());
  }

 private:
  // Takes the queue by reference because it removes the answer it gives. An empty queue fails the
  // test, while a queued std::nullopt is a scripted cancel.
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
