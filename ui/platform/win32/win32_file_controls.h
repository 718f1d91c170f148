// The two browsing controls on owner-data list boxes: the directory list, from the drive's root
// down to the current directory and then its subdirectories, and the file list of the chosen
// directory. Paths are shown and given with backslashes, as Windows writes them.
#pragma once

#include <string>
#include <vector>

#include "ui/platform/win32/win32_line_list.h"

namespace imagegen::ui {

// The full path of a folder as Windows writes it ("C:\Music", "C:\"), from a path with either
// separator, relative to the current directory or not.
std::wstring FullFolderPath(const std::wstring& path);

class Win32DirectoryListBox : public Win32LineList<DirectoryListBox> {
 public:
  Win32DirectoryListBox(const ControlHost& host, const ControlPlace& place);

  std::string Directory() const override { return directory_; }
  void SetDirectory(const std::string& path) override;
  int Count() const override { return int(entries_.size()); }
  std::string Line(int row) const override { return entries_.at(size_t(row)).text; }
  int CurrentRow() const override { return current_; }
  void Open(int row) override;
  void Notify(int code) override;

 private:
  struct Entry {
    std::string text;  // the folder's name, indented by its depth
    std::string path;
  };
  std::string LineAt(int row) const override { return entries_[size_t(row)].text; }
  void Fill();

  std::string directory_;
  std::vector<Entry> entries_;
  int current_ = -1;
};

class Win32FileListBox : public Win32LineList<FileListBox> {
 public:
  Win32FileListBox(const ControlHost& host, const ControlPlace& place);

  std::string Directory() const override { return directory_; }
  void SetDirectory(const std::string& path) override;
  int Count() const override { return int(names_.size()); }
  std::vector<std::string> Names() const override { return names_; }
  // The program's paths are UTF-8 on Windows: the names shown are the names add all takes.
  const std::vector<std::string>& LocalNames() const override { return names_; }
  std::string FileName() const override;
  void Choose(int row) override;
  void Open(int row) override;
  void Notify(int code) override;

 private:
  std::string LineAt(int row) const override { return names_[size_t(row)]; }

  std::string directory_;
  std::vector<std::string> names_;
};

}  // namespace imagegen::ui
