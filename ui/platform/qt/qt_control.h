// What every control of the Qt backend has in common: a Qt widget that is also the platform's
// control, made as a child of its parent from the start, so that it takes the window's font at
// once (a widget made without a parent would lay out its text in the application's default
// font, which would be loaded for nothing).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>

#include "ui/platform/controls.h"
#include "ui/platform/qt/window_font.h"

namespace imagegen::ui {

inline QString ToQt(const std::string& text) { return QString::fromStdString(text); }
inline std::string FromQt(const QString& text) { return text.toStdString(); }

// Calls the event when it is set; the window leaves events without a handler empty.
inline void Raise(const Event& event) {
  if (event) event();
}
template <class... Parameters, class... Values>
void Raise(const std::function<void(Parameters...)>& event, Values&&... values) {
  if (event) event(std::forward<Values>(values)...);
}

template <class Interface, class Widget>
class QtControl : public Widget, public Interface {
 public:
  template <class... WidgetArguments>
  QtControl(QWidget* parent, const ControlPlace& place, WidgetArguments&&... arguments)
      : Widget(std::forward<WidgetArguments>(arguments)..., parent), name_(place.name) {
    this->setObjectName(ToQt(place.name));
    const Rect& r = place.bounds;
    this->setGeometry(r.left, r.top, r.width, r.height);
  }

  const std::string& Name() const override { return name_; }
  Rect Bounds() const override {
    const QRect g = this->geometry();
    return {g.x(), g.y(), g.width(), g.height()};
  }
  bool Enabled() const override { return this->isEnabled(); }
  void SetEnabled(bool enabled) override { this->setEnabled(enabled); }
  Font TextFont() const override { return {this->font().pixelSize(), this->font().bold()}; }
  void SetTextFont(const Font& font) override { this->setFont(WindowFont(font)); }
  void SetToolTip(const std::string& text) override { this->setToolTip(ToQt(text)); }
  std::string ToolTip() const override { return FromQt(this->toolTip()); }

 private:
  std::string name_;
};

}  // namespace imagegen::ui
