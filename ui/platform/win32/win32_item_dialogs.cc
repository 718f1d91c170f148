/*
 * Shows the shell's open, save and folder dialogs and gives back the chosen paths as UTF-8.
 * RunItemDialog starts COM, creates the dialog, sets it up from the request, shows it, and reads
 * the result only when Show succeeds. The answer is marked as shown once the dialog object exists,
 * so a caller can tell a system without the dialog from a user who cancelled. COM objects sit in
 * scoped holders, so the early returns release them too.
 */
#include "ui/platform/win32/win32_item_dialogs.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "ui/platform/win32/win32_text.h"

namespace imagegen::ui {

namespace {

// Releases a COM object when it goes out of scope.
template <class Interface>
class Held {
 public:
  Held() = default;
  ~Held() {
    if (object_) object_->Release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  // For calls that hand back an object through a pointer. It does not release an object already
  // held, so pass it only from an empty holder.
  Interface** Out() { return &object_; }
  Interface* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  Interface* get() const { return object_; }

 private:
  Interface* object_ = nullptr;
};

// COM for as long as the dialog is open, on a thread that may have it already.
struct ComOnThisThread {
  // On a thread that already has COM in this mode the call gives S_FALSE, which counts as success
  // and needs its own CoUninitialize. A thread in the other mode gives a failure, which must not
  // be balanced.
  HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ~ComOnThisThread() {
    if (SUCCEEDED(started)) CoUninitialize();
  }
};

// Empty for an item without a file system path; the callers leave such items out.
std::string PathOf(IShellItem* item) {
  PWSTR path = nullptr;
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
  std::string text = Utf8(path);
  CoTaskMemFree(path);
  return text;
}

// The shell's item for a folder that exists; none otherwise.
void FolderItem(const std::wstring& folder, Held<IShellItem>& item) {
  if (folder.empty()) return;
  SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_IShellItem,
                              reinterpret_cast<void**>(item.Out()));
}

void SetFileTypes(IFileDialog& dialog, const std::string& filter) {
  std::vector<std::wstring> parts;
  std::wstring wide = Wide(filter);
  if (wide.find(L'|') == std::wstring::npos) wide += L'|' + wide;  // a name alone is its pattern
  for (size_t start = 0;;) {
    const size_t bar = wide.find(L'|', start);
    // "Images|*.png|All|*.*" gives four parts. After the last bar the count is npos, which takes
    // the rest.
    parts.push_back(wide.substr(start, bar == std::wstring::npos ? bar : bar - start));
    if (bar == std::wstring::npos) break;
    start = bar + 1;
  }
  // The entries point into the strings of parts, so parts must stay unchanged until SetFileTypes
  // returns. A last description without a pattern is dropped.
  std::vector<COMDLG_FILTERSPEC> types;
  for (size_t i = 0; i + 1 < parts.size(); i += 2)
    types.push_back({parts[i].c_str(), parts[i + 1].c_str()});
  if (types.empty()) return;
  dialog.SetFileTypes(UINT(types.size()), types.data());
  // The index counts from one.
  dialog.SetFileTypeIndex(1);
}

// The name offered and the folder the dialog opens in.
void Offer(IFileDialog& dialog, const std::string& fileName) {
  const std::wstring wide = Wide(fileName);
  const size_t separator = wide.find_last_of(L"\\/");
  // The separator stays with the folder: "C:\a.png" gives "C:\" and "a.png", where a bare "C:"
  // would mean the drive's current directory. "C:\Music\" leaves no name to offer.
  const std::wstring folder = separator == std::wstring::npos ? L"" : wide.substr(0, separator + 1);
  const std::wstring name = separator == std::wstring::npos ? wide : wide.substr(separator + 1);
  Held<IShellItem> start;
  FolderItem(folder, start);
  if (start) dialog.SetFolder(start.get());
  if (!name.empty()) dialog.SetFileName(name.c_str());
}

}  // namespace

std::wstring DefaultExtension(const std::string& filter) {
  const size_t bar = filter.find('|');
  const std::string pattern = bar == std::string::npos ? filter : filter.substr(bar + 1);
  const std::string first = pattern.substr(0, pattern.find_first_of(";|"));
  // "Images|*.png;*.jpg" gives "png"; "*.*" gives nothing, as a wildcard follows the dot.
  if (first.size() < 3 || first.compare(0, 2, "*.") != 0 ||
      first.find_first_of("*?", 2) != std::string::npos)
    return {};
  return Wide(first.substr(2));
}

ItemDialogAnswer RunItemDialog(HWND owner, const ItemDialogRequest& request) {
  using Kind = ItemDialogRequest::Kind;
  ItemDialogAnswer answer;
  // Declared before the holders, so that it is destroyed after them: the objects are released
  // while COM is still running.
  const ComOnThisThread com;
  const bool save = request.kind == Kind::save;
  Held<IFileDialog> dialog;
  if (FAILED(CoCreateInstance(save ? CLSID_FileSaveDialog : CLSID_FileOpenDialog, nullptr,
                              CLSCTX_INPROC_SERVER, IID_IFileDialog,
                              reinterpret_cast<void**>(dialog.Out()))))
    return answer;
  answer.shown = true;

  FILEOPENDIALOGOPTIONS options = 0;
  // Read first, so that the dialog's own defaults stay set beside the flags changed here.
  dialog->GetOptions(&options);
  // Files of the file system only; the current directory stays where it is, since the file list
  // shows it; an existing file is replaced without a question, as on every system the program
  // runs on.
  options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  options &= ~FILEOPENDIALOGOPTIONS(FOS_OVERWRITEPROMPT);
  if (request.kind == Kind::open || request.kind == Kind::openMany)
    options |= FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST;
  if (request.kind == Kind::openMany) options |= FOS_ALLOWMULTISELECT;
  if (request.kind == Kind::folder) options |= FOS_PICKFOLDERS;
  dialog->SetOptions(options);
  if (!request.title.empty()) dialog->SetTitle(Wide(request.title).c_str());

  if (request.kind == Kind::folder) {
    // Here the whole name is the folder, so it is not split as Offer does.
    Held<IShellItem> start;
    FolderItem(Wide(request.fileName), start);
    if (start) dialog->SetFolder(start.get());
  } else {
    SetFileTypes(*dialog.get(), request.filter);
    const std::wstring extension = save ? DefaultExtension(request.filter) : L"";
    if (!extension.empty()) dialog->SetDefaultExtension(extension.c_str());
    Offer(*dialog.get(), request.fileName);
  }
  if (FAILED(dialog->Show(owner))) return answer;  // cancelled

  if (request.kind == Kind::openMany) {
    // Several results come only through the open dialog's own interface.
    Held<IFileOpenDialog> open;
    Held<IShellItemArray> items;
    DWORD count = 0;
    if (FAILED(dialog->QueryInterface(IID_IFileOpenDialog, reinterpret_cast<void**>(open.Out()))) ||
        FAILED(open->GetResults(items.Out())) || FAILED(items->GetCount(&count)))
      return answer;
    for (DWORD i = 0; i < count; ++i) {
      Held<IShellItem> item;
      if (SUCCEEDED(items->GetItemAt(i, item.Out())))
        if (std::string path = PathOf(item.get()); !path.empty()) answer.paths.push_back(path);
    }
    return answer;
  }
  Held<IShellItem> item;
  if (SUCCEEDED(dialog->GetResult(item.Out())))
    if (std::string path = PathOf(item.get()); !path.empty()) answer.paths.push_back(path);
  return answer;
}

}  // namespace imagegen::ui
