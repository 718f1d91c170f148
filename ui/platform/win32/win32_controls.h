// The standard controls on classic Win32 controls (STATIC, EDIT, BUTTON, COMBOBOX, LISTBOX), the
// usage bar on a DIB section, and the container that makes them.
#pragma once

#include "ui/platform/win32/win32_control.h"
#include "ui/platform/win32/win32_list_box.h"

namespace imagegen::ui {

class Win32Label : public Win32Control<Label> {
 public:
  Win32Label(const ControlHost& host, const ControlPlace& place, const std::string& text,
             Alignment alignment);
  std::string Text() const override;
  void SetText(const std::string& text) override;
  void FitToText() override;
  int TextWidth(const std::string& text) const override;
  void ElidePathsInTheMiddle() override;
  void WrapWords() override;
  std::string ShownText() const override;

 private:
  Alignment alignment_;
  bool elides_ = false;
  std::string text_;  // as given, when it is shown shortened
};

class Win32Edit : public Win32Control<Edit> {
 public:
  Win32Edit(const ControlHost& host, const ControlPlace& place, const std::string& text);
  std::string Text() const override;
  void SetText(const std::string& text) override;
};

class Win32Button : public Win32Control<Button> {
 public:
  Win32Button(const ControlHost& host, const ControlPlace& place, const std::string& text);
  void Click() override;
  void Notify(int code) override;
  std::string Text() const override { return text_; }
  void SetText(const std::string& text) override;
  void SetAccessKey(char key) override;
  char AccessKey() const override { return accessKey_; }

 private:
  std::string text_;
  char accessKey_ = 0;
};

// A box the program ticks itself (BS_CHECKBOX), so that every change raises OnClick once.
class Win32CheckBox : public Win32Control<CheckBox> {
 public:
  Win32CheckBox(const ControlHost& host, const ControlPlace& place, const std::string& text);
  bool Checked() const override;
  void SetChecked(bool checked) override;
  void Click() override;
  void Notify(int code) override;
};

// A radio button the program selects itself (BS_RADIOBUTTON), clearing the others of its
// container only, whatever order the buttons were made in.
class Win32RadioButton : public Win32Control<RadioButton> {
 public:
  Win32RadioButton(const ControlHost& host, const ControlPlace& place, const std::string& text);
  bool Checked() const override;
  void Select() override;
  void Click() override;
  void Notify(int code) override;

 private:
  void SetMark(bool checked);
};

// A drop-down list (CBS_DROPDOWNLIST). CBN_SELCHANGE comes from the user's
// picks only, never from CB_SETCURSEL.
class Win32ComboBox : public Win32Control<ComboBox> {
 public:
  Win32ComboBox(const ControlHost& host, const ControlPlace& place,
                const std::vector<std::string>& entries);
  int ItemIndex() const override;
  void SetItemIndex(int index) override;
  std::string Text() const override;
  void Choose(int index) override;
  void SetEntries(const std::vector<std::string>& entries) override;
  void Notify(int code) override;
  void ScaleToDpi() override;

 private:
  std::vector<std::string> entries_;
};

// Shows its bitmap from a 32-bit DIB section, which also is what Shown reads back.
class Win32Picture : public Win32Control<Picture> {
 public:
  Win32Picture(const ControlHost& host, const ControlPlace& place);
  ~Win32Picture() override;
  void Show(const RgbBitmap& bitmap) override;
  RgbBitmap Shown() const override;
  void Paint() override;
  // Draws the bitmap from the top left corner of dc.
  void PaintOn(HDC dc) const;

 private:
  void MakeSection(int width, int height);

  HBITMAP section_ = nullptr;
  uint32_t* pixels_ = nullptr;  // 0x00RRGGBB, rows from the top
  int width_ = 0;
  int height_ = 0;
};

// Makes the controls in the form, placed in one container: the client area or a group box.
class Win32Container : public Container {
 public:
  Win32Container(FormServices& form, HWND parent) : host_{form, parent, radios_} {}
  Label& AddLabel(const ControlPlace& place, const std::string& text, Alignment alignment) override;
  Edit& AddEdit(const ControlPlace& place, const std::string& text) override;
  Button& AddButton(const ControlPlace& place, const std::string& text) override;
  CheckBox& AddCheckBox(const ControlPlace& place, const std::string& text) override;
  RadioButton& AddRadioButton(const ControlPlace& place, const std::string& text) override;
  ComboBox& AddComboBox(const ControlPlace& place,
                        const std::vector<std::string>& entries) override;
  ListBox& AddListBox(const ControlPlace& place, LineText lineText) override;
  GroupBox& AddGroupBox(const ControlPlace& place, const std::string& title) override;
  Picture& AddPicture(const ControlPlace& place) override;
  DirectoryListBox& AddDirectoryListBox(const ControlPlace& place) override;
  FileListBox& AddFileListBox(const ControlPlace& place) override;
  ProgressBar& AddProgressBar(const ControlPlace& place) override;

 private:
  template <class Kind, class... Arguments>
  Kind& Make(Arguments&&... arguments);

  RadioGroup radios_;
  ControlHost host_;
};

// The frame and title (BS_GROUPBOX), and the parent of its controls, placed from its top left
// corner. It fills its inside with the window's background, which a plain group box leaves to
// its parent, and passes its controls' notifications on to the form.
class Win32GroupBox : public Win32Control<GroupBox> {
 public:
  Win32GroupBox(const ControlHost& host, const ControlPlace& place, const std::string& title);
  Container& ClientArea() override { return controls_; }
  void SetAccessKey(char key) override;
  char AccessKey() const override { return accessKey_; }

 private:
  std::string title_;
  char accessKey_ = 0;
  Win32Container controls_;
};

}  // namespace imagegen::ui
