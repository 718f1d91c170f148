// A list box without item data (LBS_NODATA, drawn by its owner): it knows only how many lines it
// has and asks for a line's text when it draws that line, so that ten thousand lines cost it no
// memory of its own.
#pragma once

#include <algorithm>
#include <vector>

#include "ui/platform/win32/win32_control.h"

namespace imagegen::ui {

// What goes before a line's text: nothing, or a column for the mark, empty or with the mark.
enum class MarkColumn { none, empty, marked };

// What a line too long for the list shows at the list's right edge: its text cut there (the
// list scrolls sideways to the rest), or "…".
enum class LineEnd { cut, ellipsis };

// Pixels between the list's left edge and a line's text, with the mark's column if there is one,
// at the window's scale.
int LineTextLeft(MarkColumn mark, const DpiScale& scale);
// Measures texts in a control's font, with one device context for as many texts as it takes.
class TextMeasure {
 public:
  explicit TextMeasure(HFONT font);
  ~TextMeasure();
  TextMeasure(const TextMeasure&) = delete;
  TextMeasure& operator=(const TextMeasure&) = delete;
  // The pixels the text takes as the font measures it.
  int Width(const std::string& text) const;
  // As far as it reaches drawn, which under wine may be a few pixels more: slower, for one text.
  int DrawnWidth(const std::string& text) const;

 private:
  HDC dc_;
  HGDIOBJ before_;
};

// Paints one line of an owner-drawn list in the colours of the system, its mark at the window's
// scale.
void DrawListLine(const DRAWITEMSTRUCT& item, HFONT font, const DpiScale& scale,
                  const std::string& text, MarkColumn mark = MarkColumn::none,
                  LineEnd end = LineEnd::cut);

template <class Interface>
class Win32LineList : public Win32Control<Interface> {
 public:
  // style: LBS_EXTENDEDSEL for several lines selected at a time (click, Shift, Ctrl), else one;
  // WS_HSCROLL for a list that scrolls sideways to the ends of long lines.
  Win32LineList(const ControlHost& host, const ControlPlace& place, DWORD style = 0)
      : Win32Control<Interface>(host, place, L"LISTBOX", "",
                                WS_VSCROLL | WS_TABSTOP | LBS_NODATA | LBS_OWNERDRAWFIXED |
                                    LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | style,
                                WS_EX_CLIENTEDGE) {
    FontChanged();
  }

  // A line too long for the list ends with "…"; its tooltip shows it whole.
  void Draw(const DRAWITEMSTRUCT& item) override {
    const bool hasLine = item.itemID != UINT(-1) && int(item.itemID) < LineCount();
    DrawListLine(item, this->FontHandle(), this->Scale(),
                 hasLine ? LineAt(int(item.itemID)) : std::string(), MarkColumn::none,
                 LineEnd::ellipsis);
  }

  // The list's tooltip says what the row under the mouse has to say; -1 for no row. Setting it
  // anew hides the tip, which shows again after the usual pause.
  void PointAt(int row) {
    if (row == toolTipRow_) return;
    toolTipRow_ = row;
    this->host_.form.SetToolTip(this->handle_, row >= 0 ? this->RowToolTip(row) : std::string());
  }

 protected:
  virtual std::string LineAt(int row) const = 0;

  // The selected rows, ascending (a list of LBS_EXTENDEDSEL).
  std::vector<int> SelectedLines() const {
    const LRESULT count = SendMessageW(this->handle_, LB_GETSELCOUNT, 0, 0);
    if (count <= 0) return {};
    std::vector<int> rows(static_cast<size_t>(count));
    const LRESULT got =
        SendMessageW(this->handle_, LB_GETSELITEMS, WPARAM(count), LPARAM(rows.data()));
    rows.resize(size_t(std::max<LRESULT>(got, 0)));
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // Whether the row's line is wider than the list shows it.
  bool LineWiderThanList(int row, MarkColumn mark) const {
    RECT client;
    GetClientRect(this->handle_, &client);
    return LineTextLeft(mark, this->Scale()) +
               TextMeasure(this->FontHandle()).DrawnWidth(LineAt(row)) >
           client.right;
  }
  // The tooltip is asked for again when the mouse moves next.
  void ForgetToolTip() { toolTipRow_ = kNoToolTipRow; }

  // Appended lines keep the lines shown where they are.
  void SetLineCount(int count) {
    const LRESULT top = SendMessageW(this->handle_, LB_GETTOPINDEX, 0, 0);
    SendMessageW(this->handle_, LB_SETCOUNT, WPARAM(count), 0);
    if (top > 0 && top < count) SendMessageW(this->handle_, LB_SETTOPINDEX, WPARAM(top), 0);
    ForgetToolTip();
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

 private:
  // The row whose tooltip the list's tool holds; kNoToolTipRow when its text is to be asked again.
  static constexpr int kNoToolTipRow = -2;
  int toolTipRow_ = kNoToolTipRow;
};

}  // namespace imagegen::ui
