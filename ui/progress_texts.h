// How the window words the progress of long work: the application title on the task bar, the
// bold file-information line while an image is written or read back, and the burn window's
// progress line.
#pragma once

#include <charconv>
#include <string>
#include <string_view>

#include "model/progress_sink.h"

namespace imagegen::ui {

// The program's name when no long work is running.
inline const std::string kApplicationTitle = "Image Generator";
// While the spare copy is made.
inline const std::string kSpareCreationTitle = "Spare creation - Image Generator";
inline const std::string kSpareProgressText = "Writing image with spares... ";
inline constexpr char kVerifyingSourcesText[] = "Verifying the files against their sources... ";
inline constexpr char kVerifyingSpareCopyText[] = "Verifying the spare copy... ";

// While files are added or written, the count so far ("12", "3/12") before the program's name.
// Into a string the caller keeps, so that counting file after file allocates nothing.
inline void SetCountingTitle(std::string& title, std::string_view count) {
  title.assign(count).append(" - ").append(kApplicationTitle);
}

// While files are added: the count before the program's name, from 0 at the first file taken.
inline void SetAddingTitle(std::string& title, int64_t filesTaken) {
  SetCountingTitle(title, std::to_string(filesTaken - 1));
}

// "k/n" for the item-th file of count, into text, which must hold 24 characters; returns its
// length.
inline size_t FormatFileCounter(char* text, int item, int count) {
  char* end = std::to_chars(text, text + 11, item).ptr;
  *end++ = '/';
  return size_t(std::to_chars(end, end + 11, count).ptr - text);
}

// The bold line while file k of n is copied into the image: "Adding file k/n  ".
inline void SetAddingFileText(std::string& text, std::string_view counter) {
  text.assign("Adding file ").append(counter).append("  ");
}

// What the window changes for a step of long work.
struct StepWords {
  bool title = false;    // the application title is new
  bool line = false;     // the bold line is new
  bool repaint = false;  // the window is brought up to date
};

// Words a step of long work into title and line, kept by the caller so that counting file after
// file allocates nothing; says which of them are new.
inline StepWords WordStep(ProgressPhase phase, int item, int count, std::string& title,
                          std::string& line) {
  switch (phase) {
    case ProgressPhase::writingImage: {
      char counter[32];  // "k/N"
      const std::string_view shown(counter, FormatFileCounter(counter, item, count));
      SetCountingTitle(title, shown);
      SetAddingFileText(line, shown);
      return {true, true, true};
    }
    case ProgressPhase::writingSpareCopy:
      title = kSpareCreationTitle;
      line = kSpareProgressText;
      return {true, true, true};
    case ProgressPhase::verifying:
      line = kVerifyingSourcesText;
      return {false, true, false};
    case ProgressPhase::verifyingSpareCopy:
      line = kVerifyingSpareCopyText;
      return {false, true, false};
    case ProgressPhase::addingFiles:
    case ProgressPhase::extracting:
    case ProgressPhase::decoding:
    case ProgressPhase::detectingChip:
    case ProgressPhase::writingChip:
    case ProgressPhase::readingChipBack:
    case ProgressPhase::comparingChip:
    case ProgressPhase::readingChip:
      break;
  }
  return {};
}

}  // namespace imagegen::ui
