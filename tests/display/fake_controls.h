// A label and a picture that only keep what they are given, and the window's way of showing the
// layout code's display steps on them at once, so that the display is tested without a window.
#pragma once

#include <optional>
#include <string>

#include "model/image_list.h"
#include "ui/display/layout_display.h"
#include "ui/platform/controls.h"

namespace imagegen {

// What a control has beyond its own kind, which the display never uses.
template <class Interface>
class FakeControl : public Interface {
 public:
  const std::string& Name() const override { return name_; }
  ui::Rect Bounds() const override { return {}; }
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
  ui::Font TextFont() const override { return {}; }
  void SetTextFont(const ui::Font&) override {}
  void SetToolTip(const std::string&) override {}
  std::string ToolTip() const override { return {}; }

 private:
  std::string name_ = "fake";
};

class FakeLabel : public FakeControl<ui::Label> {
 public:
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override {
    text_ = text;
    fitted_ = false;
  }
  void FitToText() override { fitted_ = true; }
  int TextWidth(const std::string& text) const override { return int(text.size()); }
  void ElidePathsInTheMiddle() override {}
  void WrapWords() override {}
  std::string ShownText() const override { return text_; }
  bool Fitted() const { return fitted_; }

 private:
  std::string text_;
  bool fitted_ = false;
};

class FakePicture : public FakeControl<ui::Picture> {
 public:
  void Show(const ui::RgbBitmap& bitmap) override { shown_ = bitmap; }
  ui::RgbBitmap Shown() const override { return shown_.value_or(ui::RgbBitmap(0, 0, {})); }

 private:
  std::optional<ui::RgbBitmap> shown_;
};

// Shows the layouts the layout code answers, as the window shows them at its next paint.
class LayoutShowing {
 public:
  explicit LayoutShowing(LayoutDisplay& display) : display_(display) {}
  // Recomputes the layout, then shows its figures, bar and texts; a forced start that is not a
  // number leaves the figures alone new.
  void Recalc(const DeviceSettings& settings, int32_t fileCount, int64_t listedSectors,
              DeviceLayout& layout) {
    try {
      RecalcLayout(settings, fileCount, listedSectors, layout);
    } catch (...) {
      display_.ShowDeviceFigures(layout);
      throw;
    }
    display_.ShowDeviceFigures(layout);
    display_.ShowUsageBar(layout);
    display_.ShowFreeSpaceTexts(layout);
  }
  void Recalc(const DeviceSettings& settings, const ImageList& list, DeviceLayout& layout) {
    Recalc(settings, list.count(), list.listedSectors(), layout);
  }
  // Adds the file, then shows the free space and the files' span when it was taken.
  AddResult Add(const std::string& path, ImageList& list, DeviceLayout& layout) {
    const int before = list.count();
    AddResult added = AddFileToImage(path, list, layout);
    if (list.count() != before) {
      display_.ShowFreeSpaceTexts(layout);
      display_.ShowFileAdded(layout);
    }
    return added;
  }

 private:
  LayoutDisplay& display_;
};

}  // namespace imagegen
