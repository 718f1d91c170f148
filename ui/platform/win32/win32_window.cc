#include "ui/platform/win32/win32_window.h"

#include <commctrl.h>

#include <tuple>

#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

constexpr wchar_t kFormClass[] = L"ImagegenForm";
constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                             WS_CLIPCHILDREN;  // not resizable: no thick frame, no maximize box
constexpr int kFirstMenuCommand = 100;

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(creation->lpCreateParams));
  }
  auto* form = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  LRESULT result = 0;
  // The window's handlers show their own errors; one that escapes them must not unwind through
  // the system's frames, so it is shown here.
  try {
    if (form && form->Handle(message, wParam, lParam, result)) return result;
  } catch (const std::exception& error) {
    MessageBoxW(window, Wide(error.what()).c_str(), nullptr, MB_OK | MB_ICONERROR);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFormClass() {
  WNDCLASSW formClass{};
  formClass.lpfnWndProc = FormProcedure;
  formClass.hInstance = GetModuleHandleW(nullptr);
  formClass.hIcon = ProgramIcon();
  formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  formClass.lpszClassName = kFormClass;
  RegisterClassW(&formClass);  // a second registration fails harmlessly
}

NativeControl* ControlOf(HWND child) {
  return reinterpret_cast<NativeControl*>(GetWindowLongPtrW(child, GWLP_USERDATA));
}

}  // namespace

HICON ProgramIcon() {
  if (HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1))) return icon;
  return LoadIconW(nullptr, IDI_APPLICATION);
}

void SetProgramIcons(HWND window) {
  const HINSTANCE program = GetModuleHandleW(nullptr);
  for (const auto& [kind, width, height] : {std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON},
                                            std::tuple{ICON_BIG, SM_CXICON, SM_CYICON}}) {
    HANDLE icon = LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(width),
                             GetSystemMetrics(height), LR_SHARED);
    if (!icon) icon = ProgramIcon();
    SendMessageW(window, WM_SETICON, WPARAM(kind), LPARAM(icon));
  }
}

MenuItem& Win32Menu::AddItem(const std::string& name, const MenuText& text) {
  Win32MenuItem& item = window_.AddMenuItem(popup_, name, text);
  item.menu_ = this;
  entries_.push_back(&item);
  return item;
}

Win32Window::Win32Window(const std::string& caption, int clientWidth, int clientHeight,
                         const Font& font, const WindowOptions& options)
    : font_(font), options_(options), clientWidth_(clientWidth), clientHeight_(clientHeight) {
  RegisterFormClass();
  handle_ = CreateWindowExW(0, kFormClass, Wide(caption).c_str(), kFormStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, clientWidth, clientHeight, options.owner, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (!handle_)
    throw std::runtime_error("Cannot create the window (error " + std::to_string(GetLastError()) +
                             ")");
  scale_ = DpiScale(WindowDpi(handle_));
  SetProgramIcons(handle_);
  client_ = std::make_unique<Win32Container>(*this, handle_);
  FitClientArea();
}

Win32Window::~Win32Window() {
  // The children go with the window; no message reaches this object after.
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  DestroyWindow(handle_);
  for (HMENU menu : contextMenus_) DestroyMenu(menu);
  if (shortcutTable_) DestroyAcceleratorTable(shortcutTable_);
  for (const auto& font : fonts_) DeleteObject(font.second);
}

void Win32Window::FitClientArea(const POINT* topLeft) {
  const int clientWidth = scale_.Scaled(clientWidth_);
  const int clientHeight = scale_.Scaled(clientHeight_);
  RECT outer{0, 0, clientWidth, clientHeight};
  AdjustWindowRectEx(&outer, kFormStyle, menuBar_ != nullptr, 0);
  int width = int(outer.right - outer.left);
  int height = int(outer.bottom - outer.top);
  // A menu bar that takes more than one line makes the client area smaller than reckoned.
  SetWindowPos(handle_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client;
  GetClientRect(handle_, &client);
  width += clientWidth - int(client.right);
  height += clientHeight - int(client.bottom);
  if (topLeft) {
    SetWindowPos(handle_, nullptr, topLeft->x, topLeft->y, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  // Centred on the desktop's work area.
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int left = std::max(int(work.left), int(work.left + work.right - width) / 2);
  const int top = std::max(int(work.top), int(work.top + work.bottom - height) / 2);
  SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The fonts of the old scale are deleted once no control uses them any more.
void Win32Window::ChangeDpi(int dpi, const RECT& suggested) {
  scale_ = DpiScale(dpi);
  const std::vector<std::pair<Font, HFONT>> oldFonts = std::move(fonts_);
  fonts_.clear();
  for (const auto& control : controls_)
    if (auto* native = dynamic_cast<NativeControl*>(control.get())) native->ScaleToDpi();
  for (const auto& font : oldFonts) DeleteObject(font.second);
  const POINT topLeft{suggested.left, suggested.top};
  FitClientArea(&topLeft);
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

std::string Win32Window::Caption() const { return WindowText(handle_); }

// In the form's 96 DPI pixels, as it placed its controls.
Rect Win32Window::ClientBounds() const {
  RECT client;
  GetClientRect(handle_, &client);
  return {0, 0, scale_.Unscaled(int(client.right)), scale_.Unscaled(int(client.bottom))};
}

Menu& Win32Window::AddMenu(const std::string& name, const MenuText& text) {
  (void)name;  // menus are found by their items' names
  if (!menuBar_) menuBar_ = CreateMenu();
  const HMENU popup = CreatePopupMenu();
  AppendMenuW(menuBar_, MF_POPUP | MF_STRING, UINT_PTR(popup),
              Wide(AmpersandMarkedText(text)).c_str());
  SetMenu(handle_, menuBar_);
  FitClientArea();
  menus_.push_back(std::make_unique<Win32Menu>(*this, popup, text));
  barMenus_.push_back(menus_.back().get());
  return *menus_.back();
}

std::vector<Menu*> Win32Window::Menus() { return {barMenus_.begin(), barMenus_.end()}; }

Menu& Win32Window::AddContextMenu() {
  contextMenus_.push_back(CreatePopupMenu());
  menus_.push_back(std::make_unique<Win32Menu>(*this, contextMenus_.back(), MenuText{}));
  return *menus_.back();
}

// The chosen item's command comes to the form as a menu bar's does.
void Win32Window::OpenContextMenu(Menu& menu, POINT at) {
  TrackPopupMenu(static_cast<Win32Menu&>(menu).Popup(), TPM_LEFTALIGN | TPM_RIGHTBUTTON, at.x, at.y,
                 0, handle_, nullptr);
}

Win32MenuItem& Win32Window::AddMenuItem(HMENU popup, const std::string& name,
                                        const MenuText& text) {
  const int id = kFirstMenuCommand + int(menuItems_.size());
  AppendMenuW(popup, MF_STRING, UINT_PTR(id), Wide(AmpersandMarkedText(text)).c_str());
  DrawMenuBar(handle_);
  menuItems_.push_back(std::make_unique<Win32MenuItem>(*this, popup, name, text, id));
  return *menuItems_.back();
}

Control* Win32Window::FindControl(const std::string& name) {
  for (const auto& control : controls_)
    if (control->Name() == name) return control.get();
  return nullptr;
}

MenuItem* Win32Window::FindMenuItem(const std::string& name) {
  for (const auto& item : menuItems_)
    if (item->Name() == name) return item.get();
  return nullptr;
}

HWND Win32Window::FocusedHandle() const {
  const HWND focused = GetFocus();
  return focused && IsChild(handle_, focused) ? focused : tabFocus_;
}

// The next control as the dialog manager finds it (IsDialogMessageW in the event loop): the
// next one with a tab stop, inside the group boxes too.
void Win32Window::PressTab() {
  const HWND next = GetNextDlgTabItem(handle_, FocusedHandle(), FALSE);
  if (!next) return;
  tabFocus_ = next;
  SetFocus(next);
}

Control* Win32Window::FocusedControl() {
  const HWND focused = FocusedHandle();
  for (const auto& control : controls_)
    if (auto* native = dynamic_cast<NativeControl*>(control.get());
        native && native->Handle() == focused)
      return control.get();
  return nullptr;
}

void Win32Window::Show() {
  if (options_.offscreen) {
    shownOffscreen_ = true;
    return;
  }
  if (options_.owner && !options_.dialog) ShowWindow(options_.owner, SW_SHOWNOACTIVATE);
  ShowWindow(handle_, SW_SHOW);
  // Shown already, perhaps behind another window: it comes to the front and takes the keys.
  SetForegroundWindow(handle_);
  SetActiveWindow(handle_);
  UpdateWindow(handle_);
}

// As the dialog manager (IsDialogMessageW in the event loop) takes the key: Escape becomes the
// command IDCANCEL, which closes a dialog window.
void Win32Window::PressEscape() {
  const HWND focused = FocusedHandle();
  MSG message{focused ? focused : handle_, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
  if (!IsDialogMessageW(handle_, &message)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool Win32Window::Visible() const {
  return options_.offscreen ? shownOffscreen_ : IsWindowVisible(handle_);
}

// The window is hidden, not destroyed: the form still owns its controls.
void Win32Window::Close() {
  if (options_.offscreen) {
    shownOffscreen_ = false;
    return;
  }
  ShowWindow(handle_, SW_HIDE);
  if (options_.dialog) return;
  if (options_.owner) ShowWindow(options_.owner, SW_HIDE);
  PostQuitMessage(0);
}

// Paints what the long work changed. A look at the queue also tells Windows that the program
// still answers, so that it does not grey the window out as hung while the work runs.
void Win32Window::PaintNow() {
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  RedrawWindow(handle_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  Raise(OnPainted);
}

// Every control invalidates what it changes; the event loop paints it when it runs again.
void Win32Window::PaintLater() {}

HFONT Win32Window::FontHandle(const Font& font) {
  for (const auto& [made, handle] : fonts_)
    if (made == font) return handle;
  // The height negative: the size of the characters, as the window's pixel sizes are meant,
  // not of the cell.
  const HFONT handle =
      CreateFontW(-scale_.Scaled(font.pixelSize), 0, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE,
                  FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                  DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
  fonts_.emplace_back(font, handle);
  return handle;
}

void Win32Window::SetToolTip(HWND control, const std::string& text) {
  if (!toolTips_) {
    toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle_,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    // A width of its own lets a tip break at its line feeds: a long line, then its note.
    SendMessageW(toolTips_, TTM_SETMAXTIPWIDTH, 0, GetSystemMetrics(SM_CXSCREEN));
  }
  std::wstring wide = Wide(text);
  TOOLINFOW tool{};
  tool.cbSize = TTTOOLINFOW_V1_SIZE;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = handle_;
  tool.uId = UINT_PTR(control);
  tool.lpszText = wide.data();
  SendMessageW(toolTips_, TTM_DELTOOLW, 0, LPARAM(&tool));
  SendMessageW(toolTips_, TTM_ADDTOOLW, 0, LPARAM(&tool));
}

void Win32Window::Adopt(std::unique_ptr<Control> control) {
  controls_.push_back(std::move(control));
}

bool Win32Window::Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDCANCEL && !lParam) {  // Escape, as the dialog manager sends it
        if (options_.dialog) Close();
        return true;
      }
      if (lParam) {
        if (NativeControl* control = ControlOf(HWND(lParam))) control->Notify(HIWORD(wParam));
      } else if (HIWORD(wParam) <= 1) {  // a menu's item, or its shortcut key
        for (const auto& item : menuItems_)
          if (item->Id() == LOWORD(wParam)) item->Click();
      }
      return true;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (NativeControl* control = ControlOf(item.hwndItem)) control->Draw(item);
      result = TRUE;
      return true;
    }
    case WM_MEASUREITEM:  // the lists set their line height again once they have their font
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight =
          UINT(LineHeight(FontHandle(font_)));
      result = TRUE;
      return true;
    case WM_CTLCOLORSTATIC:  // labels, check boxes and radio buttons on the window's own grey
      SetBkColor(HDC(wParam), GetSysColor(COLOR_BTNFACE));
      result = LRESULT(GetSysColorBrush(COLOR_BTNFACE));
      return true;
    case WM_SYSCOMMAND:  // minimized with the application's window, which keeps the task bar button
      if ((wParam & 0xFFF0) == SC_MINIMIZE && options_.owner) {
        ShowWindow(options_.owner, SW_MINIMIZE);
        return true;
      }
      return false;
    case WM_CLOSE:  // the user's close: the title bar's button, Alt+F4, the system menu
      if (!OnCloseAsked || OnCloseAsked()) Close();
      return true;
    case WM_DPICHANGED:  // the new DPI, and the window's new place and size as Windows suggests
      ChangeDpi(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return true;
    default:
      return false;
  }
}

}  // namespace imagegen::ui
