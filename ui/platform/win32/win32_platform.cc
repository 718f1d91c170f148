/*
 * Runs the Win32 side of the user interface: a window for the task bar, a message-only window for
 * posted work, the event loop, the clipboard and the drive checks. CreateMainWindow has to come
 * before CreateDialogWindow, because the main window's handle becomes the owner of dialog windows
 * and steers the key handling in Dispatch. Run and ProcessEvents both hand their messages to
 * Dispatch, so keys act the same in either loop. Work from other threads enters a queue under a
 * mutex, and a posted message makes the UI thread run it.
 */
#include "ui/platform/win32/win32_platform.h"

#include <commctrl.h>

#include <cstring>

#include "ui/platform/win32/win32_file_controls.h"
#include "ui/platform/win32/win32_text.h"
#include "ui/platform/win32/win32_window.h"

namespace imagegen::ui {

namespace {

constexpr wchar_t kApplicationClass[] = L"ImagegenApplication";

// The application's window has no size of its own: it is the task bar button. Minimizing it
// hides the main window; restoring it shows the main window again. Closing it from the task bar
// closes the main window.
LRESULT CALLBACK ApplicationProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Null until CreateMainWindow stores the main window's handle; up to then every message takes
  // the default path.
  const HWND form = HWND(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form && message == WM_SIZE && (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED)) {
    ShowWindow(form, wParam == SIZE_MINIMIZED ? SW_HIDE : SW_SHOW);
    if (wParam == SIZE_RESTORED) SetForegroundWindow(form);
    return 0;
  }
  if (form && message == WM_CLOSE) {
    // Posted to the main window, whose own WM_CLOSE handling may still refuse; the default
    // handling here would destroy the task bar window at once.
    PostMessageW(form, WM_CLOSE, 0, 0);
    return 0;
  }
  if (form && message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE && IsWindowVisible(form)) {
    SetFocus(form);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreateApplicationWindow() {
  WNDCLASSW applicationClass{};
  applicationClass.lpfnWndProc = ApplicationProcedure;
  applicationClass.hInstance = GetModuleHandleW(nullptr);
  applicationClass.hIcon = ProgramIcon();
  applicationClass.lpszClassName = kApplicationClass;
  RegisterClassW(&applicationClass);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // Created without WS_VISIBLE, so it stays hidden until Win32Window::Show shows it as the main
  // window's owner. It sits at the middle of the work area: a span from 0 to 1920 gives x = 960.
  return CreateWindowExW(0, kApplicationClass, L"",
                         WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                         (work.left + work.right) / 2, (work.top + work.bottom) / 2, 0, 0, nullptr,
                         nullptr, GetModuleHandleW(nullptr), nullptr);
}

constexpr wchar_t kPostedTasksClass[] = L"ImagegenPostedTasks";
constexpr UINT kRunPostedTasks = WM_APP + 1;

LRESULT CALLBACK PostedTasksProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* platform = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (platform && message == kRunPostedTasks) {
    platform->RunPostedTasks();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND CreatePostedTasksWindow(Win32Platform* platform) {
  WNDCLASSW tasksClass{};
  tasksClass.lpfnWndProc = PostedTasksProcedure;
  tasksClass.hInstance = GetModuleHandleW(nullptr);
  tasksClass.lpszClassName = kPostedTasksClass;
  RegisterClassW(&tasksClass);
  const HWND window = CreateWindowExW(0, kPostedTasksClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                      nullptr, GetModuleHandleW(nullptr), nullptr);
  // Set only after creation, so messages sent during CreateWindowExW find a null pointer and go to
  // DefWindowProcW.
  if (window) SetWindowLongPtrW(window, GWLP_USERDATA, LONG_PTR(platform));
  return window;
}

}  // namespace

Win32Platform::Win32Platform(const PlatformOptions& options) : options_(options) {
  // Registers the common control classes, progress bars and tool tips among them, which must exist
  // before a window creates such a control.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  application_ = CreateApplicationWindow();
  if (application_) SetProgramIcons(application_);
  postedTasksWindow_ = CreatePostedTasksWindow(this);
}

Win32Platform::~Win32Platform() {
  // DestroyWindow works only on the thread that created the window, so the platform must be
  // destroyed on the UI thread. Tasks still queued are dropped without running.
  if (postedTasksWindow_) DestroyWindow(postedTasksWindow_);
  if (application_) DestroyWindow(application_);
}

std::unique_ptr<Window> Win32Platform::CreateDialogWindow(const std::string& caption,
                                                          int clientWidth, int clientHeight,
                                                          const Font& font) {
  // The last option marks a dialog window: closing it hides it without posting the quit message
  // that ends Run.
  return std::make_unique<Win32Window>(caption, clientWidth, clientHeight, font,
                                       WindowOptions{mainWindow_, options_.offscreen, true});
}

void Win32Platform::PostToUiThread(std::function<void()> task) {
  {
    const std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(task));
  }
  // Each task posts a message, but one message may run several tasks: with three queued before the
  // first is handled, that one runs all three and the other two find the queue empty.
  PostMessageW(postedTasksWindow_, kRunPostedTasks, 0, 0);
}

void Win32Platform::RunPostedTasks() {
  std::deque<std::function<void()>> tasks;
  {
    const std::lock_guard<std::mutex> lock(postedMutex_);
    // Taken out under the lock but run after it is released, so a task may itself call
    // PostToUiThread without deadlock; what it adds waits for its own message.
    tasks.swap(posted_);
  }
  for (const std::function<void()>& task : tasks) task();
}

void Win32Platform::SetTitle(const std::string& title) {
  title_ = title;
  SetWindowTextW(application_, Wide(title).c_str());
}

std::unique_ptr<Window> Win32Platform::CreateMainWindow(const std::string& caption, int clientWidth,
                                                        int clientHeight, const Font& font) {
  auto window = std::make_unique<Win32Window>(caption, clientWidth, clientHeight, font,
                                              WindowOptions{application_, options_.offscreen});
  mainWindow_ = window->FormHandle();
  // From here on the task bar window passes minimizing, restoring and closing on to the main
  // window.
  SetWindowLongPtrW(application_, GWLP_USERDATA, LONG_PTR(mainWindow_));
  dialogs_.SetOwner(mainWindow_);
  return window;
}

void Win32Platform::Dispatch(MSG& message) {
  // The menu items' keys first, so that Ctrl+W writes whichever control has the focus.
  // The main window's keys only: a dialog window over it takes its own, Escape among them.
  if (mainWindow_ && message.hwnd && GetAncestor(message.hwnd, GA_ROOT) == mainWindow_) {
    // The form's window procedure stores this pointer at creation and its destructor sets it to 0,
    // hence the null check.
    const auto* form =
        reinterpret_cast<Win32Window*>(GetWindowLongPtrW(mainWindow_, GWLP_USERDATA));
    if (form && form->Shortcuts() &&
        TranslateAcceleratorW(mainWindow_, form->Shortcuts(), &message))
      return;
  }
  // Tab and the arrow keys move between the controls, as in every Windows dialog, in the main
  // window and in the dialog windows over it; Escape closes a dialog window.
  if (mainWindow_ && IsDialogMessageW(mainWindow_, &message)) return;
  const HWND top = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (top && top != mainWindow_ && GetWindow(top, GW_OWNER) == mainWindow_ &&
      IsDialogMessageW(top, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int Win32Platform::Run() {
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(message);
  // GetMessageW returns 0 for WM_QUIT, whose wParam carries the exit code: 0 when
  // Win32Window::Close posted it.
  return int(message.wParam);
}

void Win32Platform::ProcessEvents() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(int(message.wParam));  // for Run, which ends on it
      return;
    }
    Dispatch(message);
  }
}

void Win32Platform::SetClipboardText(const std::string& text) {
  const std::wstring wide = Wide(text);
  // CF_UNICODETEXT needs its terminating null, so "ab" takes (2 + 1) * 2 = 6 bytes.
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!memory) return;
  std::memcpy(GlobalLock(memory), wide.c_str(), bytes);
  GlobalUnlock(memory);
  if (!OpenClipboard(mainWindow_)) {
    GlobalFree(memory);
    return;
  }
  // Emptying the clipboard also makes this program's window its owner, so it comes before
  // SetClipboardData.
  EmptyClipboard();
  if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);  // else the system owns it
  CloseClipboard();
}

std::string Win32Platform::ClipboardText() const {
  if (!OpenClipboard(mainWindow_)) return {};
  std::string text;
  if (HANDLE memory = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(memory))) {
      // Copied while locked, since the memory belongs to the clipboard; a clipboard without text
      // gives an empty string, as does one that cannot be opened.
      text = Utf8(wide);
      GlobalUnlock(memory);
    }
  }
  CloseClipboard();
  return text;
}

void Win32Platform::WaitForEvents() {
  WaitMessage();
  ProcessEvents();
}

// A drive is ready when it exists and has a volume: a card reader without a card is not.
DriveFolder Win32Platform::Drive(char letter) const {
  // GetVolumeInformationW requires the trailing backslash: 'C' becomes "C:\".
  const std::string root = std::string(1, letter) + ":\\";
  const std::wstring wideRoot = Wide(root);
  DriveFolder drive{root, "Opens " + root, {}};
  const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);  // no "insert a disk" box
  if (GetDriveTypeW(wideRoot.c_str()) == DRIVE_NO_ROOT_DIR) {
    drive.notReadyReason = "there is no drive " + root;
  } else if (!GetVolumeInformationW(wideRoot.c_str(), nullptr, 0, nullptr, nullptr, nullptr,
                                    nullptr, 0)) {
    drive.notReadyReason = "drive " + root + " holds no medium";
  }
  // The error mode holds for the whole process, so the earlier one is put back whichever check
  // failed.
  SetErrorMode(errorMode);
  if (!drive.notReadyReason.empty()) drive.path.clear();
  return drive;
}

std::string Win32Platform::CurrentDirectory() const { return Utf8(FullFolderPath(L".")); }

std::unique_ptr<Platform> StartPlatform(int&, char**, const PlatformOptions& options,
                                        std::string&) {
  return std::make_unique<Win32Platform>(options);
}

}  // namespace imagegen::ui
