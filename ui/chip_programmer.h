// What the window's burning asks of the programmer: flashrom found, the chip detected, an image
// burned, a chip read. The window holds it through this interface so that its tests put a fake
// programmer in the place of flashrom and the hardware. Every call may be made from a worker
// thread, one call at a time.
#pragma once

#include <memory>
#include <string>

#include "burn/burner.h"
#include "model/progress_sink.h"

namespace imagegen::ui {

class ChipProgrammer {
 public:
  virtual ~ChipProgrammer() = default;
  // Finds flashrom at path (empty: beside the program and on PATH, as the command line looks)
  // for the calls that follow, which are made only once it has been found; why none will do,
  // when none will.
  virtual burn::BurnProblem FindFlashrom(const std::string& path) = 0;
  // Every chip definition that matches the chip on the programmer.
  virtual burn::Detection Detect(const std::string& programmer, ProgressSink& progress) = 0;
  // Each tells the request's chipFound the chip before anything is written to it or read from
  // it.
  virtual burn::BurnResult Burn(const burn::BurnRequest& request, ProgressSink& progress) = 0;
  virtual burn::ReadResult ReadChip(const burn::ReadRequest& request, ProgressSink& progress) = 0;
};

// The programmer that flashrom drives, as a separate process.
std::unique_ptr<ChipProgrammer> MakeFlashromProgrammer();

}  // namespace imagegen::ui
