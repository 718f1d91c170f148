#include "ui/platform/win32/win32_list_box.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdlib>

#include "ui/platform/line_tooltip.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(list, ListProcedure, 0);
  auto* control = reinterpret_cast<Win32ListBox*>(data);
  LRESULT result = 0;
  // As in the form's window procedure: an error that escapes the window's handlers is shown,
  // never unwound through the system's frames.
  try {
    if (control && control->Handle(message, wParam, lParam, result)) return result;
  } catch (const std::exception& error) {
    MessageBoxW(GetAncestor(list, GA_ROOT), Wide(error.what()).c_str(), nullptr,
                MB_OK | MB_ICONERROR);
    return 0;
  }
  return DefSubclassProc(list, message, wParam, lParam);
}

bool ControlKeyDown() { return GetKeyState(VK_CONTROL) < 0; }

}  // namespace

Win32ListBox::Win32ListBox(const ControlHost& host, const ControlPlace& place, LineText lineText)
    : Win32LineList(host, place, LBS_EXTENDEDSEL | WS_HSCROLL),
      lineText_(std::move(lineText)),
      contextMenu_(host.form.AddContextMenu()) {
  SetWindowSubclass(handle_, ListProcedure, 0, DWORD_PTR(this));
  DragAcceptFiles(handle_, TRUE);
}

Win32ListBox::~Win32ListBox() { RemoveWindowSubclass(handle_, ListProcedure, 0); }

// The lines measured at once when lines are shown: the newest ones, which the list scrolls to,
// or those from the top of the view. The others are measured as they are drawn, so that a change
// to a list of ten thousand lines does not measure them all.
constexpr int kLinesMeasuredAtOnce = 100;

// Sent to the list by itself when a line drawn was wider than any before: the scroll bar's
// width follows once the drawing is done.
constexpr UINT kWidenMessage = WM_APP + 1;

void Win32ListBox::ShowLines(int count) {
  const int before = LineCount();
  SetLineCount(count);
  if (count == before) return;
  if (count < before) {
    ForgetWidestLine();
    const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
    return MeasureLines(top, top + kLinesMeasuredAtOnce);
  }
  MeasureLines(std::max(before, count - kLinesMeasuredAtOnce), count);
  ScrollIntoView(count - 1);  // the newest line in view
}

void Win32ListBox::ShowLinesAnew(int count) {
  SetLineCount(count);
  ForgetWidestLine();
  const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  MeasureLines(top, top + kLinesMeasuredAtOnce);
}

void Win32ListBox::SetLineNotes(LineNotes notes) {
  notes_ = std::move(notes);
  ForgetToolTip();
  ForgetWidestLine();  // the lines are wider by the mark's column
  const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  MeasureLines(top, top + kLinesMeasuredAtOnce);
  InvalidateRect(handle_, nullptr, TRUE);
}

void Win32ListBox::ForgetWidestLine() {
  widestRow_ = -1;
  widestWidth_ = 0;
  FitScrollBar();
}

bool Win32ListBox::Measure(const TextMeasure& measure, int row) {
  const int width = measure.Width(LineAt(row));
  if (width <= widestWidth_) return false;
  widestWidth_ = width;
  widestRow_ = row;
  return true;
}

void Win32ListBox::MeasureLines(int from, int to) {
  const TextMeasure measure(FontHandle());
  bool wider = false;
  for (int row = from; row < to && row < Count(); ++row) wider = Measure(measure, row) || wider;
  if (wider) FitScrollBar();
}

// The list box shows its horizontal scroll bar while its extent is wider than the list: as far
// as the widest line reaches drawn, so that scrolled to the end it shows its last letter whole.
// The bar takes a line's room and the list keeps its top line: a list that showed its last line
// is scrolled to keep it in view.
void Win32ListBox::FitScrollBar() {
  const int extent = widestRow_ >= 0 && widestRow_ < Count()
                         ? LineTextLeft(MarkColumnOf(-1), Scale()) +
                               TextMeasure(FontHandle()).DrawnWidth(LineAt(widestRow_)) + 2
                         : 0;
  const int last = Count() - 1;
  const bool lastShown = last >= 0 && RowShown(last);
  SendMessageW(handle_, LB_SETHORIZONTALEXTENT, WPARAM(extent), 0);
  if (lastShown) ScrollIntoView(last);
}

MarkColumn Win32ListBox::MarkColumnOf(int row) const {
  if (!notes_) return MarkColumn::none;
  return row >= 0 && RowMarked(row) ? MarkColumn::marked : MarkColumn::empty;
}

// The list box draws the lines scrolled sideways by itself: the line's box begins left of the
// list by as far as it is scrolled.
void Win32ListBox::Draw(const DRAWITEMSTRUCT& item) {
  const bool hasLine = item.itemID != UINT(-1) && int(item.itemID) < LineCount();
  DrawListLine(item, FontHandle(), Scale(), hasLine ? LineAt(int(item.itemID)) : std::string(),
               MarkColumnOf(hasLine ? int(item.itemID) : -1));
  if (hasLine && Measure(TextMeasure(FontHandle()), int(item.itemID)) && !widenPosted_)
    widenPosted_ = PostMessageW(handle_, kWidenMessage, 0, 0);
}

// The list box moves a pixel per click on an arrow of its horizontal bar; a user reading a long
// line wants a few characters at a time.
LRESULT Win32ListBox::ScrollSideways(int direction) {
  const int step = 2 * int(SendMessageW(handle_, LB_GETITEMHEIGHT, 0, 0));
  const int to = std::max(0, GetScrollPos(handle_, SB_HORZ) + direction * step);
  return DefSubclassProc(handle_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, to), 0);
}

std::string Win32ListBox::RowToolTip(int row) const {
  return LineToolTip(LineAt(row), LineWiderThanList(row, MarkColumnOf(row)),
                     notes_ ? notes_(row).note : std::string());
}

bool Win32ListBox::ScrollsSideways() const {
  SCROLLINFO bar{};
  bar.cbSize = sizeof(bar);
  bar.fMask = SIF_RANGE | SIF_PAGE;
  if (!GetScrollInfo(handle_, SB_HORZ, &bar)) return false;
  return bar.nMax - bar.nMin + 1 > int(bar.nPage) && bar.nPage > 0;
}

bool Win32ListBox::RowShown(int row) const {
  const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  return row >= top && row < top + RowsInView();
}

std::vector<int> Win32ListBox::SelectedRows() const { return SelectedLines(); }

bool Win32ListBox::Selected(int row) const {
  return SendMessageW(handle_, LB_GETSEL, WPARAM(row), 0) > 0;
}

// Drawn once at the end: a list of thousands of lines selected one by one would flicker.
void Win32ListBox::SelectRows(const std::vector<int>& rows) {
  SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
  SendMessageW(handle_, LB_SETSEL, FALSE, -1);
  for (int row : rows) SendMessageW(handle_, LB_SETSEL, TRUE, row);
  SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
  if (!rows.empty()) {
    SendMessageW(handle_, LB_SETANCHORINDEX, WPARAM(rows.front()), 0);
    SendMessageW(handle_, LB_SETCARETINDEX, WPARAM(rows.front()), FALSE);  // scrolled into view
  }
  InvalidateRect(handle_, nullptr, TRUE);
}

void Win32ListBox::ClickRow(int row, ClickKind kind) {
  const int anchor = int(SendMessageW(handle_, LB_GETANCHORINDEX, 0, 0));
  if (kind == ClickKind::range && anchor >= 0 && anchor < Count()) {
    // The range's anchor stays where the last plain click put it.
    SendMessageW(handle_, LB_SETSEL, FALSE, -1);
    const int first = std::min(anchor, row);
    const int last = std::max(anchor, row);
    if (first == last) {
      SendMessageW(handle_, LB_SETSEL, TRUE, first);
    } else {
      SendMessageW(handle_, LB_SELITEMRANGEEX, WPARAM(first), LPARAM(last));
    }
    SendMessageW(handle_, LB_SETANCHORINDEX, WPARAM(anchor), 0);
  } else {
    if (kind == ClickKind::toggle) {
      SendMessageW(handle_, LB_SETSEL, !Selected(row), row);
    } else {
      SendMessageW(handle_, LB_SETSEL, FALSE, -1);
      SendMessageW(handle_, LB_SETSEL, TRUE, row);
    }
    SendMessageW(handle_, LB_SETANCHORINDEX, WPARAM(row), 0);
  }
  SendMessageW(handle_, LB_SETCARETINDEX, WPARAM(row), FALSE);
}

bool Win32ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        PressKey(ListKey::remove);
      } else if (wParam == VK_UP && ControlKeyDown()) {
        PressKey(ListKey::moveUp);
      } else if (wParam == VK_DOWN && ControlKeyDown()) {
        PressKey(ListKey::moveDown);
      } else {
        return false;
      }
      return true;
    case WM_LBUTTONDOWN: {
      bool handled = false;
      MouseDown(at, wParam, result, handled);
      return handled;
    }
    case WM_MOUSEMOVE:
      PointAt(RowAt(at));
      if (!drag_.pressed) return false;
      MouseMove(at);
      return true;
    case WM_LBUTTONUP:
      if (!drag_.pressed) return false;
      MouseUp(at);
      return true;
    case WM_CAPTURECHANGED:  // another window took the mouse: the drag ends without a drop
      if (drag_.pressed && HWND(lParam) != handle_) {
        ShowDropMark(-1);
        drag_ = {};
      }
      return false;
    case kWidenMessage:
      widenPosted_ = false;
      FitScrollBar();
      return true;
    case WM_HSCROLL:
      if (LOWORD(wParam) != SB_LINELEFT && LOWORD(wParam) != SB_LINERIGHT) return false;
      result = ScrollSideways(LOWORD(wParam) == SB_LINERIGHT ? 1 : -1);
      return true;
    case WM_CONTEXTMENU:
      OpenMenu(lParam);
      return true;
    case WM_DROPFILES:
      Dropped(HDROP(wParam));
      return true;
    default:
      return false;
  }
}

int Win32ListBox::RowAt(POINT at) const {
  const int height = int(SendMessageW(handle_, LB_GETITEMHEIGHT, 0, 0));
  if (at.y < 0 || height <= 0) return -1;
  const int row = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0)) + at.y / height;
  return row < Count() ? row : -1;
}

int Win32ListBox::DropRow(POINT at) const {
  const int height = int(SendMessageW(handle_, LB_GETITEMHEIGHT, 0, 0));
  const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  if (height <= 0 || at.y < 0) return top;
  const int row = top + at.y / height;
  if (row >= Count()) return Count();
  return at.y % height > height / 2 ? row + 1 : row;
}

// A press on a row without Shift or Ctrl may begin a drag: the list box is not told, so that a
// move drags rather than widens the selection. A row not selected is chosen alone first, so that
// the drag takes that row. A press with Shift or Ctrl, or below the rows, is the list box's own.
void Win32ListBox::MouseDown(POINT at, WPARAM keys, LRESULT& result, bool& handled) {
  const int row = RowAt(at);
  if (row < 0 || (keys & (MK_SHIFT | MK_CONTROL))) return;
  if (!Selected(row)) ClickRow(row, ClickKind::alone);
  SetFocus(handle_);
  drag_ = {};
  drag_.pressed = true;
  drag_.start = at;
  drag_.pressedRow = row;
  SetCapture(handle_);
  result = 0;
  handled = true;
}

void Win32ListBox::MouseMove(POINT at) {
  if (!drag_.moving) {
    const bool outside = std::abs(at.x - drag_.start.x) > GetSystemMetrics(SM_CXDRAG) / 2 ||
                         std::abs(at.y - drag_.start.y) > GetSystemMetrics(SM_CYDRAG) / 2;
    if (!outside) return;
    drag_.moving = true;
  }
  // Above or below the list it scrolls a line at a time, towards the place the user looks for.
  RECT client;
  GetClientRect(handle_, &client);
  const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  int scrolledTop = top;
  if (at.y < 0 && top > 0) scrolledTop = top - 1;
  if (at.y >= client.bottom) scrolledTop = top + 1;
  if (scrolledTop != top) {
    ShowDropMark(-1);
    SendMessageW(handle_, LB_SETTOPINDEX, WPARAM(scrolledTop), 0);
  }
  ShowDropMark(DropRow(at));
}

// Let go after a drag: the rows move. Let go without one: the press was a plain click, which
// chooses that row alone.
void Win32ListBox::MouseUp(POINT at) {
  const Drag ended = drag_;
  drag_ = {};  // before the capture goes, which would end the drag as cancelled
  ReleaseCapture();
  if (!ended.moving) return ClickRow(ended.pressedRow, ClickKind::alone);
  drag_.markedRow = ended.markedRow;
  ShowDropMark(-1);
  DragSelectedRowsTo(DropRow(at));
}

// A bar of two pixels in the text's colour between the lines, where the rows would go.
void Win32ListBox::ShowDropMark(int row) {
  const int height = int(SendMessageW(handle_, LB_GETITEMHEIGHT, 0, 0));
  const int top = int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0));
  RECT client;
  GetClientRect(handle_, &client);
  auto bar = [&](int at) {
    const int y = (at - top) * height;
    return RECT{client.left, std::max(0, y - 1), client.right, std::min(int(client.bottom), y + 1)};
  };
  if (drag_.markedRow >= 0) {
    const RECT old = bar(drag_.markedRow);
    InvalidateRect(handle_, &old, TRUE);
    UpdateWindow(handle_);
  }
  drag_.markedRow = row;
  if (row < 0) return;
  const RECT mark = bar(row);
  if (mark.bottom <= mark.top) return;
  const HDC dc = GetDC(handle_);
  FillRect(dc, &mark, GetSysColorBrush(COLOR_WINDOWTEXT));
  ReleaseDC(handle_, dc);
}

// A right click on a row that is not selected chooses it, as a left click would; the menu
// key opens the menu under the line with the focus.
void Win32ListBox::OpenMenu(LPARAM screenPoint) {
  POINT at{GET_X_LPARAM(screenPoint), GET_Y_LPARAM(screenPoint)};
  if (at.x == -1 && at.y == -1) {
    RECT line{0, 0, 0, 0};
    const LRESULT caret = SendMessageW(handle_, LB_GETCARETINDEX, 0, 0);
    if (caret < 0 || SendMessageW(handle_, LB_GETITEMRECT, WPARAM(caret), LPARAM(&line)) == LB_ERR)
      GetClientRect(handle_, &line);
    at = {line.left, line.bottom};
    ClientToScreen(handle_, &at);
  } else {
    POINT inList = at;
    ScreenToClient(handle_, &inList);
    const int row = RowAt(inList);
    if (row >= 0 && !Selected(row)) ClickRow(row, ClickKind::alone);
  }
  host_.form.OpenContextMenu(contextMenu_, at);
}

void Win32ListBox::Dropped(HANDLE handle) {
  const HDROP drop = HDROP(handle);
  std::vector<std::string> paths;
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), UINT(path.size())));
    paths.push_back(Utf8(path));
  }
  DragFinish(drop);
  DropPaths(paths);
}

}  // namespace imagegen::ui
