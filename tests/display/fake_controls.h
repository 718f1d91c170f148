// A label and a picture that only keep what they are given, and hooks that show the layout
// code's display steps on them at once, so that the display is tested without a window.
#pragma once

#include <optional>
#include <string>

#include "model/hooks.h"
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

// The layout code's display steps, shown at once, as the window shows them at its next paint.
class DisplayHooks : public Hooks {
 public:
  explicit DisplayHooks(LayoutDisplay& display) : display_(display) {}
  void ShowDeviceFigures(const DeviceLayout& layout) override {
    display_.ShowDeviceFigures(layout);
  }
  void ShowUsageBar(const DeviceLayout& layout) override { display_.ShowUsageBar(layout); }
  void ShowFreeSpaceTexts(const DeviceLayout& layout) override {
    display_.ShowFreeSpaceTexts(layout);
  }
  void ShowFileAdded(const DeviceLayout& layout) override { display_.ShowFileAdded(layout); }

 private:
  LayoutDisplay& display_;
};

}  // namespace imagegen
