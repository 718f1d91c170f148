// The window's programmer is the burner of burn/, with the flashrom it found kept between
// calls: finding it runs flashrom twice, which a burn after a detection need not repeat.
#include <optional>

#include "burn/flashrom_finder.h"
#include "ui/chip_programmer.h"

namespace imagegen::ui {

namespace {

// The window's file name on Windows, where flashrom.exe may be put beside it.
constexpr char kThisProgram[] = "imagegen.exe";

class FlashromProgrammer : public ChipProgrammer {
 public:
  burn::BurnProblem FindFlashrom(const std::string& path) override {
    if (burner_ && path == foundFor_) return {};
    burner_.reset();
    const burn::FlashromLookup lookup = burn::FindFlashrom(path, kThisProgram);
    if (!lookup.problem.ok()) return lookup.problem;
    burner_.emplace(lookup.flashrom);
    foundFor_ = path;
    return {};
  }
  burn::Detection Detect(const std::string& programmer, ProgressSink& progress) override {
    return burner_->Detect(programmer, "", progress);
  }
  burn::BurnResult Burn(const burn::BurnRequest& request, ProgressSink& progress) override {
    return burner_->Burn(request, progress);
  }
  burn::ReadResult ReadChip(const burn::ReadRequest& request, ProgressSink& progress) override {
    return burner_->ReadChip(request, progress);
  }

 private:
  std::optional<burn::Burner> burner_;
  std::string foundFor_;  // the path it was found for
};

}  // namespace

std::unique_ptr<ChipProgrammer> MakeFlashromProgrammer() {
  return std::make_unique<FlashromProgrammer>();
}

}  // namespace imagegen::ui
