#include "ui/platform/win32/win32_dialogs.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>

#include "ui/platform/win32/win32_item_dialogs.h"
#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

Win32Dialogs::DialogOwner::operator HWND() const {
  const HWND active = GetActiveWindow();  // of this thread only
  return active && mainWindow && GetWindow(active, GW_OWNER) == mainWindow ? active : mainWindow;
}

// "Name|*.a;*.b|Other|*" as the dialog takes it: each name and its patterns ended by a NUL, the
// whole by one more. A name alone is its own pattern.
std::wstring DialogFilter(const std::string& filter) {
  std::wstring wide = Wide(filter);
  if (wide.find(L'|') == std::wstring::npos) wide += L'|' + wide;
  std::replace(wide.begin(), wide.end(), L'|', L'\0');
  wide += L'\0';
  return wide + L'\0';
}

namespace {

// The classic file dialog, where the system has no Common Item Dialog, over buffer, which takes
// the chosen path or paths. The current directory stays where it is, since the file list shows
// it.
OPENFILENAMEW FileDialog(HWND owner, const std::wstring& filters, std::wstring& buffer,
                         DWORD flags) {
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filters.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = DWORD(buffer.size());
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST | flags;
  return dialog;
}

// A name typed without an extension takes the first pattern's, as Windows dialogs do; an existing
// file is replaced without a question, as on every system the program runs on; the current
// directory stays where it is, since the file list shows it.
std::optional<std::string> RunFileDialog(HWND owner, bool save, const std::string& fileName,
                                         const std::string& filter) {
  using Kind = ItemDialogRequest::Kind;
  const ItemDialogAnswer answer =
      RunItemDialog(owner, {save ? Kind::save : Kind::open, fileName, filter, {}});
  if (answer.shown) {
    if (answer.paths.empty()) return std::nullopt;
    return answer.paths.front();
  }
  // A name ending in a separator is the folder to open in, with no name offered.
  const bool folderOnly = !fileName.empty() && (fileName.back() == '\\' || fileName.back() == '/');
  const std::wstring folder = folderOnly ? Wide(fileName) : std::wstring();
  std::wstring chosen = folderOnly ? std::wstring() : Wide(fileName);
  chosen.resize(std::max<size_t>(chosen.size() + 1, 32768), L'\0');
  const std::wstring filters = DialogFilter(filter);
  OPENFILENAMEW dialog = FileDialog(owner, filters, chosen, save ? 0 : OFN_FILEMUSTEXIST);
  if (folderOnly) dialog.lpstrInitialDir = folder.c_str();
  const std::wstring extension = save ? DefaultExtension(filter) : L"";
  if (!extension.empty()) dialog.lpstrDefExt = extension.c_str();
  const BOOL accepted = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!accepted) return std::nullopt;
  chosen.resize(chosen.find(L'\0'));
  return Utf8(chosen);
}

}  // namespace

std::optional<std::string> Win32Dialogs::AskSavePath(const std::string& fileName,
                                                     const std::string& filter) {
  return RunFileDialog(owner_, true, fileName, filter);
}

std::optional<std::string> Win32Dialogs::AskOpenPath(const std::string& fileName,
                                                     const std::string& filter) {
  return RunFileDialog(owner_, false, fileName, filter);
}

// With several files chosen the buffer holds the folder, then each name, each ended by a NUL and
// the last by two; with one, its full path.
std::vector<std::string> Win32Dialogs::AskOpenPaths(const std::string& filter) {
  const ItemDialogAnswer answer =
      RunItemDialog(owner_, {ItemDialogRequest::Kind::openMany, {}, filter, {}});
  if (answer.shown) return answer.paths;
  std::wstring chosen(32768, L'\0');
  const std::wstring filters = DialogFilter(filter);
  OPENFILENAMEW dialog =
      FileDialog(owner_, filters, chosen, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);
  if (!GetOpenFileNameW(&dialog)) return {};
  std::vector<std::wstring> parts;
  for (size_t start = 0; start < chosen.size() && chosen[start] != L'\0';) {
    const size_t end = chosen.find(L'\0', start);
    parts.push_back(chosen.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::string> paths;
  if (parts.size() == 1) paths.push_back(Utf8(parts[0]));
  // A drive's root folder (C:\ alone) ends with its separator already.
  if (parts.size() > 1 && parts[0].back() != L'\\') parts[0] += L'\\';
  for (size_t i = 1; i < parts.size(); ++i) paths.push_back(Utf8(parts[0] + parts[i]));
  return paths;
}

namespace {

// The folder dialog opens at the folder given, once it has made itself.
int CALLBACK SelectStartFolder(HWND dialog, UINT message, LPARAM, LPARAM start) {
  if (message == BFFM_INITIALIZED && start) SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, start);
  return 0;
}

}  // namespace

std::optional<std::string> Win32Dialogs::AskFolder(const std::string& title,
                                                   const std::string& start) {
  const ItemDialogAnswer answer =
      RunItemDialog(owner_, {ItemDialogRequest::Kind::folder, start, {}, title});
  if (answer.shown) {
    if (answer.paths.empty()) return std::nullopt;
    return answer.paths.front();
  }
  const std::wstring wideTitle = Wide(title), wideStart = Wide(start);
  BROWSEINFOW dialog{};
  dialog.hwndOwner = owner_;
  dialog.lpszTitle = wideTitle.c_str();
  dialog.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;  // with Make New Folder
  dialog.lpfn = SelectStartFolder;
  dialog.lParam = start.empty() ? 0 : LPARAM(wideStart.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&dialog);
  if (!chosen) return std::nullopt;
  std::wstring path(32768, L'\0');
  const bool named = SHGetPathFromIDListEx(chosen, path.data(), DWORD(path.size()), GPFIDL_DEFAULT);
  ILFree(chosen);
  if (!named) return std::nullopt;
  path.resize(path.find(L'\0'));
  return Utf8(path);
}

// The program's lines end with a carriage return, which the message box breaks at as it is.
void Win32Dialogs::ShowMessage(const std::string& caption, const std::string& text) {
  MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(), MB_OK);
}

void Win32Dialogs::ShowError(const std::string& caption, const std::string& text) {
  MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(), MB_OK | MB_ICONERROR);
}

bool Win32Dialogs::AskYesNo(const std::string& caption, const std::string& text) {
  return MessageBoxW(owner_, Wide(text).c_str(), Wide(caption).c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

}  // namespace imagegen::ui

namespace imagegen::ui {

// The task dialog, which takes buttons of the program's own texts, comes with the common
// controls of version 6, which the program's manifest asks for; it is looked up rather than
// linked, so that a program started without that manifest still runs. There the question falls
// back to Yes (the first answer) and No (the preferred one).
int Win32Dialogs::AskChoice(const std::string& caption, const std::string& text,
                            const std::vector<std::string>& answers, int preferred) {
  using TaskDialogFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);
  const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  const auto taskDialog = controls ? reinterpret_cast<TaskDialogFunction>(reinterpret_cast<void*>(
                                         GetProcAddress(controls, "TaskDialogIndirect")))
                                   : nullptr;
  if (!taskDialog) return AskYesNo(caption, text) ? 0 : preferred;
  constexpr int kFirstAnswer = 100;
  std::vector<std::wstring> labels;
  for (const std::string& answer : answers) labels.push_back(Wide(answer));
  std::vector<TASKDIALOG_BUTTON> buttons;
  for (size_t i = 0; i < labels.size(); ++i)
    buttons.push_back({kFirstAnswer + int(i), labels[i].c_str()});
  const std::wstring wideCaption = Wide(caption), wideText = Wide(text);
  TASKDIALOGCONFIG dialog{};
  dialog.cbSize = sizeof(dialog);
  dialog.hwndParent = owner_;
  dialog.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  dialog.pszWindowTitle = wideCaption.c_str();
  dialog.pszMainIcon = TD_INFORMATION_ICON;
  dialog.pszContent = wideText.c_str();
  dialog.cButtons = UINT(buttons.size());
  dialog.pButtons = buttons.data();
  dialog.nDefaultButton = kFirstAnswer + preferred;
  int pressed = 0;
  if (FAILED(taskDialog(&dialog, &pressed, nullptr, nullptr))) return preferred;
  const int answer = pressed - kFirstAnswer;
  return answer >= 0 && answer < int(answers.size()) ? answer : preferred;
}

}  // namespace imagegen::ui
