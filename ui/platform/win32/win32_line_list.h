// A list box without item data (LBS_NODATA, drawn by its owner): it knows only how many lines it
// has and asks for a line's text when it draws that line, so that ten thousand lines cost it no
// memory of its own.
#pragma once

#include <algorithm>

#include "ui/platform/win32/win32_control.h"

namespace imagegen::ui {

// What goes before a line's text: nothing, or a column for the mark, empty or with the mark.
enum class MarkColumn { none, empty, marked };

// Paints one line of an owner-drawn list in the colours of the system.
void DrawListLine(const DRAWITEMSTRUCT& item, HFONT font, const std::string& text,
                  MarkColumn mark = MarkColumn::none);

template <class Interface>
class Win32LineList : public Win32Control<Interface> {
 public:
  // selection: 0 for one line at a time, LBS_EXTENDEDSEL for several (click, Shift, Ctrl).
  Win32LineList(const ControlHost& host, const ControlPlace& place, DWORD selection = 0)
      : Win32Control<Interface>(host, place, L"LISTBOX", "",
                                WS_VSCROLL | WS_TABSTOP | LBS_NODATA | LBS_OWNERDRAWFIXED |
                                    LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | selection,
                                WS_EX_CLIENTEDGE) {
    FontChanged();
  }

  void Draw(const DRAWITEMSTRUCT& item) override {
    const bool hasLine = item.itemID != UINT(-1) && int(item.itemID) < LineCount();
    DrawListLine(item, this->FontHandle(), hasLine ? LineAt(int(item.itemID)) : std::string());
  }

 protected:
  virtual std::string LineAt(int row) const = 0;

  // Appended lines keep the lines shown where they are.
  void SetLineCount(int count) {
    const LRESULT top = SendMessageW(this->handle_, LB_GETTOPINDEX, 0, 0);
    SendMessageW(this->handle_, LB_SETCOUNT, WPARAM(count), 0);
    if (top > 0 && top < count) SendMessageW(this->handle_, LB_SETTOPINDEX, WPARAM(top), 0);
    InvalidateRect(this->handle_, nullptr, TRUE);
  }
  int LineCount() const { return int(SendMessageW(this->handle_, LB_GETCOUNT, 0, 0)); }
  // How many whole lines the list shows at once.
  int RowsInView() const {
    RECT client;
    GetClientRect(this->handle_, &client);
    const int lineHeight = int(SendMessageW(this->handle_, LB_GETITEMHEIGHT, 0, 0));
    return lineHeight > 0 ? std::max(1, int(client.bottom) / lineHeight) : 1;
  }
  // Scrolls as little as it takes to show the row whole.
  void ScrollIntoView(int row) {
    const int top = int(SendMessageW(this->handle_, LB_GETTOPINDEX, 0, 0));
    const int rows = RowsInView();
    if (row < top) SendMessageW(this->handle_, LB_SETTOPINDEX, WPARAM(row), 0);
    if (row >= top + rows) SendMessageW(this->handle_, LB_SETTOPINDEX, WPARAM(row - rows + 1), 0);
  }
  // The line with the focus and the selection, or -1.
  int SelectedRow() const { return int(SendMessageW(this->handle_, LB_GETCURSEL, 0, 0)); }
  void SelectRow(int row) { SendMessageW(this->handle_, LB_SETCURSEL, WPARAM(row), 0); }
  void FontChanged() override {
    SendMessageW(this->handle_, LB_SETITEMHEIGHT, 0, LineHeight(this->FontHandle()));
  }
};

}  // namespace imagegen::ui
