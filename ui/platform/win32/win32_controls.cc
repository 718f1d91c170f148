#include "ui/platform/win32/win32_controls.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "ui/platform/elided_path.h"
#include "ui/platform/line_mark.h"
#include "ui/platform/win32/win32_bitmap.h"
#include "ui/platform/win32/win32_file_controls.h"
#include "ui/platform/win32/win32_progress_bar.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

// LineMark at the window's scale, centred in the height of the line, at its left end: each of
// its pixels as whole pixels of the screen, as the pictures are drawn.
void DrawLineMark(HDC dc, const RECT& line, const DpiScale& scale) {
  static const RgbBitmap mark = LineMark();
  const int left = int(line.left) + scale.Scaled(2);
  const int top = int(line.top) + (int(line.bottom - line.top) - scale.Scaled(mark.Height())) / 2;
  for (int y = 0; y < mark.Height(); ++y)
    for (int x = 0; x < mark.Width(); ++x) {
      const Rgb pixel = mark.At(x, y);
      const RECT box{left + scale.Scaled(x), top + scale.Scaled(y), left + scale.Scaled(x + 1),
                     top + scale.Scaled(y + 1)};
      SetDCBrushColor(dc, RGB(pixel.red, pixel.green, pixel.blue));
      FillRect(dc, &box, HBRUSH(GetStockObject(DC_BRUSH)));
    }
}

}  // namespace

int LineTextLeft(MarkColumn mark, const DpiScale& scale) {
  return scale.Scaled(2 + (mark == MarkColumn::none ? 0 : kLineMarkSize + kLineMarkGap));
}

TextMeasure::TextMeasure(HFONT font)
    : dc_(CreateCompatibleDC(nullptr)), before_(SelectObject(dc_, font)) {}

TextMeasure::~TextMeasure() {
  SelectObject(dc_, before_);
  DeleteDC(dc_);
}

int TextMeasure::Width(const std::string& text) const {
  const std::wstring wide = Wide(text);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc_, wide.c_str(), int(wide.size()), &size);
  return int(size.cx);
}

void DrawListLine(const DRAWITEMSTRUCT& item, HFONT font, const DpiScale& scale,
                  const std::string& text, MarkColumn mark, LineEnd end) {
  const HDC dc = item.hDC;
  if (item.itemID == UINT(-1)) {  // an empty list with the focus
    if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
    return;
  }
  const bool selected = item.itemState & ODS_SELECTED;
  FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const HGDIOBJ before = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(selected                          ? COLOR_HIGHLIGHTTEXT
                               : (item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                                                                 : COLOR_WINDOWTEXT));
  RECT textBox = item.rcItem;
  textBox.left += LineTextLeft(mark, scale);
  if (mark == MarkColumn::marked) DrawLineMark(dc, item.rcItem, scale);
  const std::wstring line = Wide(text);
  DrawTextW(dc, line.c_str(), int(line.size()), &textBox,
            DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER | DT_LEFT |
                (end == LineEnd::ellipsis ? DT_END_ELLIPSIS : 0));
  SelectObject(dc, before);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &item.rcItem);
}

// Labels do not wrap, as the window's were drawn: a text too long is cut at the right edge.
// A right-aligned static wraps unless it is one line (SS_CENTERIMAGE, centred in a box as high
// as its text): else a text drawn a little wider than measured (wine draws "…" from another
// font) loses its last characters to an unseen second line.
Win32Label::Win32Label(const ControlHost& host, const ControlPlace& place, const std::string& text,
                       Alignment alignment)
    : Win32Control(host, place, L"STATIC", text,
                   SS_NOPREFIX | (alignment == Alignment::right ? SS_RIGHT | SS_CENTERIMAGE
                                                                : SS_LEFTNOWORDWRAP)),
      alignment_(alignment) {}

std::string Win32Label::Text() const { return elides_ ? text_ : WindowText(handle_); }

std::string Win32Label::ShownText() const { return WindowText(handle_); }

void Win32Label::SetText(const std::string& text) {
  if (!elides_) {
    SetWindowTextW(handle_, Wide(text).c_str());
    return;
  }
  text_ = text;
  const int room = Bounds().width;
  const std::string shown =
      ElidePathMiddle(text, [&](const std::string& t) { return TextWidth(t) <= room; });
  SetWindowTextW(handle_, Wide(shown).c_str());
  SetToolTip(shown == text ? std::string() : text);
}

void Win32Label::ElidePathsInTheMiddle() {
  elides_ = true;
  SetText(WindowText(handle_));
}

void Win32Label::WrapWords() {
  const LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
  SetWindowLongPtrW(handle_, GWL_STYLE, (style & ~LONG_PTR(SS_TYPEMASK)) | SS_LEFT);
  InvalidateRect(handle_, nullptr, TRUE);
}

int Win32Label::TextWidth(const std::string& text) const {
  const std::wstring wide = Wide(text);
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ before = SelectObject(dc, FontHandle());
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, wide.c_str(), int(wide.size()), &size);
  SelectObject(dc, before);
  DeleteDC(dc);
  return Scale().Unscaled(int(size.cx));
}

namespace {

// How far a text reaches as dc's font draws it from the left edge: its measured width, or the
// last column of its ink if that lies further. Wine draws MS Sans Serif below its smallest
// bitmap size scaled, wider by a pixel here and there than it measures the same text, so that
// a box of the measured width lost the last ")" and part of a digit of a long line.
int DrawnWidth(HDC dc, const std::wstring& text, const SIZE& measured) {
  const int width = measured.cx + measured.cx / 4 + 16;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -measured.cy;  // rows from the top
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  const HBITMAP canvas = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!canvas) return measured.cx;
  auto* pixels = static_cast<uint32_t*>(bits);
  const size_t count = size_t(width) * size_t(measured.cy);
  std::fill_n(pixels, count, 0xFFFFFFu);
  const HGDIOBJ before = SelectObject(dc, canvas);
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 0, 0, text.c_str(), int(text.size()));
  GdiFlush();
  int reach = 0;
  for (size_t i = 0; i < count; ++i)
    if ((pixels[i] & 0xFFFFFF) != 0xFFFFFF) reach = std::max(reach, int(i % size_t(width)) + 1);
  SelectObject(dc, before);
  DeleteObject(canvas);
  return std::max(int(measured.cx), reach);
}

}  // namespace

// Measured on a memory DC in the label's font: a label draws on its parent's DC, whose state
// is the parent's. Once as wide as its text, a right-aligned label draws it from its left edge:
// drawn from the right, a text wider than measured would still lose its end.
int TextMeasure::DrawnWidth(const std::string& text) const {
  const std::wstring wide = Wide(text);
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc_, wide.c_str(), int(wide.size()), &size);
  return imagegen::ui::DrawnWidth(dc_, wide, size);
}

void Win32Label::FitToText() {
  const std::wstring text = Wide(Text());
  const HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ before = SelectObject(dc, FontHandle());
  SIZE size{0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  size.cy = metrics.tmHeight;
  const int width = DrawnWidth(dc, text, size);
  SelectObject(dc, before);
  DeleteDC(dc);
  Rect bounds = Bounds();
  const int right = bounds.Right();
  bounds.width = Scale().Unscaled(width);
  bounds.height = Scale().Unscaled(int(metrics.tmHeight));
  if (alignment_ == Alignment::right) {
    bounds.left = right - bounds.width;
    const LONG_PTR style = GetWindowLongPtrW(handle_, GWL_STYLE);
    SetWindowLongPtrW(handle_, GWL_STYLE,
                      (style & ~LONG_PTR(SS_TYPEMASK | SS_CENTERIMAGE)) | SS_LEFTNOWORDWRAP);
  }
  Place(bounds);
}

Win32Edit::Win32Edit(const ControlHost& host, const ControlPlace& place, const std::string& text)
    : Win32Control(host, place, L"EDIT", text, WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE) {}

std::string Win32Edit::Text() const { return WindowText(handle_); }

void Win32Edit::SetText(const std::string& text) { SetWindowTextW(handle_, Wide(text).c_str()); }

Win32Button::Win32Button(const ControlHost& host, const ControlPlace& place,
                         const std::string& text)
    : Win32Control(host, place, L"BUTTON", AmpersandMarkedText({text}), WS_TABSTOP | BS_PUSHBUTTON),
      text_(text) {}

void Win32Button::SetAccessKey(char key) {
  accessKey_ = key;
  SetWindowTextW(handle_, Wide(AmpersandMarkedText({text_, key})).c_str());
}

void Win32Button::SetText(const std::string& text) {
  text_ = text;
  SetAccessKey(accessKey_);
}

// What the mouse does: a disabled button takes no click.
void Win32Button::Click() {
  if (Enabled()) Raise(OnClick);
}

void Win32Button::Notify(int code) {
  if (code == BN_CLICKED) Raise(OnClick);
}

Win32CheckBox::Win32CheckBox(const ControlHost& host, const ControlPlace& place,
                             const std::string& text)
    : Win32Control(host, place, L"BUTTON", text, WS_TABSTOP | BS_CHECKBOX) {}

bool Win32CheckBox::Checked() const {
  return SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32CheckBox::SetChecked(bool checked) {
  if (checked == Checked()) return;
  SendMessageW(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  Raise(OnClick);
}

void Win32CheckBox::Click() {
  if (Enabled()) SetChecked(!Checked());
}

void Win32CheckBox::Notify(int code) {
  if (code == BN_CLICKED) SetChecked(!Checked());
}

Win32RadioButton::Win32RadioButton(const ControlHost& host, const ControlPlace& place,
                                   const std::string& text)
    : Win32Control(host, place, L"BUTTON", text, WS_TABSTOP | BS_RADIOBUTTON) {
  host.radios.push_back(this);
}

bool Win32RadioButton::Checked() const {
  return SendMessageW(handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void Win32RadioButton::SetMark(bool checked) {
  SendMessageW(handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The others are cleared first, so that the click handler sees the new choice alone.
void Win32RadioButton::Select() {
  if (Checked()) return;
  for (Win32RadioButton* other : host_.radios)
    if (other != this) other->SetMark(false);
  SetMark(true);
  Raise(OnClick);
}

void Win32RadioButton::Click() {
  if (Enabled()) Select();
}

void Win32RadioButton::Notify(int code) {
  if (code == BN_CLICKED) Select();
}

namespace {

// A drop-down list is made as tall as its open list; the closed box keeps the height placed.
ControlPlace WithOpenList(ControlPlace place, size_t entries) {
  place.bounds.height += int(entries) * 16 + 4;
  return place;
}

}  // namespace

Win32ComboBox::Win32ComboBox(const ControlHost& host, const ControlPlace& place,
                             const std::vector<std::string>& entries)
    : Win32Control(host, WithOpenList(place, entries.size()), L"COMBOBOX", "",
                   WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST),
      entries_(entries) {
  for (const std::string& entry : entries)
    SendMessageW(handle_, CB_ADDSTRING, 0, LPARAM(Wide(entry).c_str()));
  Place(place.bounds);  // the closed box's bounds, which the form reads
  ScaleToDpi();
}

// The closed box's height is its text line and a border of three pixels above and below; the
// window is as tall as the open list.
void Win32ComboBox::ScaleToDpi() {
  const Rect closed = Bounds();
  Win32Control::ScaleToDpi();
  SendMessageW(handle_, CB_SETITEMHEIGHT, WPARAM(-1), Scale().Scaled(closed.height - 6));
  const Rect open = Scale().Scaled(WithOpenList({Name(), closed}, entries_.size()).bounds);
  MoveWindow(handle_, open.left, open.top, open.width, open.height, FALSE);
}

int Win32ComboBox::ItemIndex() const { return int(SendMessageW(handle_, CB_GETCURSEL, 0, 0)); }

void Win32ComboBox::SetItemIndex(int index) {
  SendMessageW(handle_, CB_SETCURSEL, WPARAM(index), 0);
}

std::string Win32ComboBox::Text() const {
  const int index = ItemIndex();
  return index >= 0 && index < int(entries_.size()) ? entries_[size_t(index)] : std::string();
}

void Win32ComboBox::Choose(int index) {
  SetItemIndex(index);
  Raise(OnChange);
}

// The window is made as tall as the new open list.
void Win32ComboBox::SetEntries(const std::vector<std::string>& entries) {
  SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
  entries_ = entries;
  for (const std::string& entry : entries)
    SendMessageW(handle_, CB_ADDSTRING, 0, LPARAM(Wide(entry).c_str()));
  ScaleToDpi();
}

void Win32ComboBox::Notify(int code) {
  if (code == CBN_SELCHANGE) Raise(OnChange);
}

namespace {

constexpr wchar_t kPictureClass[] = L"ImagegenPicture";

LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* control = reinterpret_cast<NativeControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_PAINT && control) {
    control->Paint();
    return 0;
  }
  // Drawn into another's device context: a picture of the window, or a test reading it back.
  if (message == WM_PRINTCLIENT && control) {
    static_cast<Win32Picture*>(control)->PaintOn(HDC(wParam));
    return 0;
  }
  if (message == WM_ERASEBKGND) return 1;  // the bitmap covers it all
  return DefWindowProcW(window, message, wParam, lParam);
}

// Registering a class a second time fails harmlessly; the first registration stays.
const wchar_t* PictureClass() {
  WNDCLASSW pictureClass{};
  pictureClass.lpfnWndProc = PictureProcedure;
  pictureClass.hInstance = GetModuleHandleW(nullptr);
  pictureClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  pictureClass.lpszClassName = kPictureClass;
  RegisterClassW(&pictureClass);
  return kPictureClass;
}

}  // namespace

Win32Picture::Win32Picture(const ControlHost& host, const ControlPlace& place)
    : Win32Control(host, place, PictureClass(), "", 0) {
  MakeSection(place.bounds.width, place.bounds.height);
  for (int i = 0; i < width_ * height_; ++i) pixels_[i] = 0xFFFFFF;
}

Win32Picture::~Win32Picture() {
  if (section_) DeleteObject(section_);
}

void Win32Picture::MakeSection(int width, int height) {
  if (section_) DeleteObject(section_);
  section_ = TopDownBitmap(width, height, pixels_);
  if (!section_) throw std::runtime_error("Cannot make the picture of the usage bar");
  width_ = width;
  height_ = height;
}

void Win32Picture::Show(const RgbBitmap& bitmap) {
  if (bitmap.Width() != width_ || bitmap.Height() != height_)
    MakeSection(bitmap.Width(), bitmap.Height());
  GdiFlush();  // GDI may still be drawing from the section
  const std::vector<Rgb>& from = bitmap.Pixels();
  for (size_t i = 0; i < from.size(); ++i)
    pixels_[i] = uint32_t(from[i].red) << 16 | uint32_t(from[i].green) << 8 | from[i].blue;
  InvalidateRect(handle_, nullptr, FALSE);
}

RgbBitmap Win32Picture::Shown() const {
  GdiFlush();
  RgbBitmap bitmap(width_, height_, Rgb{});
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const uint32_t pixel = pixels_[y * width_ + x];
      bitmap.Set(x, y, Rgb{uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    }
  }
  return bitmap;
}

void Win32Picture::Paint() {
  PAINTSTRUCT paint;
  PaintOn(BeginPaint(handle_, &paint));
  EndPaint(handle_, &paint);
}

// The bitmap's pixels at the form's scale: at 144 DPI each is one and a half of the screen's,
// as whole pixels (COLORONCOLOR), not blurred into their neighbours.
void Win32Picture::PaintOn(HDC dc) const {
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ before = SelectObject(memory, section_);
  const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
  StretchBlt(dc, 0, 0, Scale().Scaled(width_), Scale().Scaled(height_), memory, 0, 0, width_,
             height_, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
  SelectObject(memory, before);
  DeleteDC(memory);
}

namespace {

LRESULT CALLBACK GroupBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                   DWORD_PTR) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT inside;
      GetClientRect(box, &inside);
      FillRect(HDC(wParam), &inside, GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_COMMAND:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
      return SendMessageW(GetParent(box), message, wParam, lParam);
    default:
      return DefSubclassProc(box, message, wParam, lParam);
  }
}

}  // namespace

// Clipping its controls, so that filling its inside leaves them be; a parent of controls that
// Tab moves into.
Win32GroupBox::Win32GroupBox(const ControlHost& host, const ControlPlace& place,
                             const std::string& title)
    : Win32Control(host, place, L"BUTTON", AmpersandMarkedText({title}),
                   BS_GROUPBOX | WS_CLIPCHILDREN, WS_EX_CONTROLPARENT),
      title_(title),
      controls_(host.form, handle_) {
  SetWindowSubclass(handle_, GroupBoxProcedure, 0, 0);
}

void Win32GroupBox::SetAccessKey(char key) {
  accessKey_ = key;
  SetWindowTextW(handle_, Wide(AmpersandMarkedText({title_, key})).c_str());
}

template <class Kind, class... Arguments>
Kind& Win32Container::Make(Arguments&&... arguments) {
  auto control = std::make_unique<Kind>(host_, std::forward<Arguments>(arguments)...);
  Kind& made = *control;
  host_.form.Adopt(std::move(control));
  return made;
}

Label& Win32Container::AddLabel(const ControlPlace& place, const std::string& text,
                                Alignment alignment) {
  return Make<Win32Label>(place, text, alignment);
}
Edit& Win32Container::AddEdit(const ControlPlace& place, const std::string& text) {
  return Make<Win32Edit>(place, text);
}
Button& Win32Container::AddButton(const ControlPlace& place, const std::string& text) {
  return Make<Win32Button>(place, text);
}
CheckBox& Win32Container::AddCheckBox(const ControlPlace& place, const std::string& text) {
  return Make<Win32CheckBox>(place, text);
}
RadioButton& Win32Container::AddRadioButton(const ControlPlace& place, const std::string& text) {
  return Make<Win32RadioButton>(place, text);
}
ComboBox& Win32Container::AddComboBox(const ControlPlace& place,
                                      const std::vector<std::string>& entries) {
  return Make<Win32ComboBox>(place, entries);
}
ListBox& Win32Container::AddListBox(const ControlPlace& place, LineText lineText) {
  return Make<Win32ListBox>(place, std::move(lineText));
}
GroupBox& Win32Container::AddGroupBox(const ControlPlace& place, const std::string& title) {
  return Make<Win32GroupBox>(place, title);
}
Picture& Win32Container::AddPicture(const ControlPlace& place) { return Make<Win32Picture>(place); }
DirectoryListBox& Win32Container::AddDirectoryListBox(const ControlPlace& place) {
  return Make<Win32DirectoryListBox>(place);
}
FileListBox& Win32Container::AddFileListBox(const ControlPlace& place) {
  return Make<Win32FileListBox>(place);
}
ProgressBar& Win32Container::AddProgressBar(const ControlPlace& place) {
  return Make<Win32ProgressBar>(place);
}

}  // namespace imagegen::ui
