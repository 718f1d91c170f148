// The two browsing controls on owner-data list boxes: the directory list, from the drive's root
// down to the current directory and then its subdirectories, and the file list of the chosen
// directory. Paths are shown and given with backslashes, as Windows writes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/folder_browser.h"
#include "ui/platform/win32/win32_line_list.h"

namespace imagegen::ui {

// The full path of a folder as Windows writes it ("C:\Music", "C:\"), from a path with either
// separator, relative to the current directory or not.
std::wstring FullFolderPath(const std::wstring& path);

// What the browsing lists take from the keyboard and the mouse beyond the list box's own:
// Enter, which the dialog manager would otherwise keep, F5, and a click on the chosen line.
class BrowseInput {
 public:
  virtual ~BrowseInput() = default;
  virtual void PressKey(BrowseKey key) = 0;
  virtual void ClickedChosenLine() {}
  // The mouse is over the row's line; -1 for none.
  virtual void MouseOverRow(int row) = 0;
  bool pressedOnChosenLine = false;  // the mouse button went down on the chosen line
};

// Passes those of the list's messages on to input.
void ListenToBrowseInput(HWND list, BrowseInput& input);

class Win32DirectoryListBox : public Win32LineList<BrowsingFolderList>, public BrowseInput {
 public:
  Win32DirectoryListBox(const ControlHost& host, const ControlPlace& place);

  void FocusRow(int row) override { SelectRow(row); }
  void PressKey(BrowseKey key) override { BrowsingFolderList::PressKey(key); }
  void MouseOverRow(int row) override { PointAt(row); }
  void Notify(int code) override;

 protected:
  bool LineCut(int row) const override { return LineWiderThanList(row, MarkColumn::none); }
  // The program's paths are UTF-8 on Windows: a path is shown as it is.
  std::string FullPath(const std::string& shown) const override;
  std::string ShownText(const std::string& local) const override { return local; }
  void ShowLines() override;
  int FocusedRow() const override { return SelectedRow(); }

 private:
  std::string LineAt(int row) const override { return Browser().Lines()[size_t(row)].text; }
};

class Win32FileListBox : public Win32LineList<BrowsingFileList>, public BrowseInput {
 public:
  Win32FileListBox(const ControlHost& host, const ControlPlace& place);
  ~Win32FileListBox() override;

  void PressKey(BrowseKey key) override { BrowsingFileList::PressKey(key); }
  void ClickedChosenLine() override { Raise(OnChange); }
  std::vector<int> ChosenRows() const override;
  void MouseOverRow(int row) override { PointAt(row); }
  void Notify(int code) override;
  // The timer's look at the directory: read again when its entries changed.
  void CheckForChanges();

 protected:
  bool LineCut(int row) const override { return LineWiderThanList(row, MarkColumn::none); }
  std::string FullPath(const std::string& shown) const override;
  std::string ShownText(const std::string& local) const override { return local; }
  void FolderOpened(const std::string& folder) override;
  void ShowLines(int count) override { SetLineCount(count); }
  // Several lines may be chosen: the focus is the caret, and a line is chosen when selected.
  int ChosenRow() const override;
  int FocusedRow() const override;
  void ShowChosen(int row) override;
  void ChooseAll() override;
  void ChooseByClick(int row, ClickKind kind) override;
  int TopRow() const override { return int(SendMessageW(handle_, LB_GETTOPINDEX, 0, 0)); }
  void ScrollBackTo(int top) override;

 private:
  std::string LineAt(int row) const override { return LocalName(row); }

  // Signalled when the directory's entries change on disk; a timer of the event loop looks at
  // it, so that the list is never read again while the window's own work runs.
  HANDLE changes_ = INVALID_HANDLE_VALUE;
};

}  // namespace imagegen::ui
