// The window's controls as the platform shows them: named, placed in their parent's client area
// in pixels, with UTF-8 texts and plain callbacks for their events. The window builds its form
// from these; a backend (ui/platform/<toolkit>/) implements them on its toolkit's own controls.
//
// The methods named after a user's action (Click, Choose, Open) do what the user's mouse or
// keyboard does, events included, so that tests drive the window the way a user does on any
// backend. The other setters are the program's own and raise only the events said below.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/platform/rgb_bitmap.h"

namespace imagegen::ui {

// A place in the parent's client area, in pixels.
struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }  // the first column past the control
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The window's text face at a size in pixels; the backend picks the face closest to the one the
// window was drawn for.
struct Font {
  int pixelSize = 10;
  bool bold = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// An event handler; an empty one is not called.
using Event = std::function<void()>;

// Where a new control goes and what it is called.
struct ControlPlace {
  std::string name;  // the window's name for it ("Label12"), by which tests find it
  Rect bounds;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual const std::string& Name() const = 0;
  virtual Rect Bounds() const = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  // Controls take the window's font unless given their own.
  virtual Font TextFont() const = 0;
  virtual void SetTextFont(const Font& font) = 0;
  virtual void SetToolTip(const std::string& text) = 0;
  virtual std::string ToolTip() const = 0;
};

enum class Alignment { left, right };

class Label : public Control {
 public:
  // The text as given, whether or not it is shortened when shown.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // From now on a text wider than the label is shown shortened as ElidePathMiddle shortens a
  // path, and whole as the label's tooltip; a text that fits has no tooltip.
  virtual void ElidePathsInTheMiddle() = 0;
  // From now on a text wider than the label goes on over the lines below, broken between words,
  // as far down as the label reaches; its first line stays at the label's top.
  virtual void WrapWords() = 0;
  // The text as the label shows it.
  virtual std::string ShownText() const = 0;
  // Fits the label's width and height to its text: a right-aligned label keeps its right end
  // and grows to the left, any other label keeps its left edge.
  virtual void FitToText() = 0;
  // The width in pixels that a text takes in the label's font.
  virtual int TextWidth(const std::string& text) const = 0;
};

// A one-line text field; SetText is what the user's typing does.
class Edit : public Control {
 public:
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

class Button : public Control {
 public:
  virtual void Click() = 0;
  // The program's own change of the button's text, which keeps its access key.
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Alt and the key (a letter of the text) click it; the letter is underlined where the system
  // shows it. The text itself stays as given.
  virtual void SetAccessKey(char key) = 0;
  virtual char AccessKey() const = 0;
  Event OnClick;  // the user clicked it
};

// OnClick is raised whenever the box is ticked or cleared, by the user or by the program.
class CheckBox : public Control {
 public:
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual void Click() = 0;
  Event OnClick;
};

// Radio buttons group by their parent: selecting one deselects the others of the same parent
// only. OnClick is raised when the button becomes selected, by the user or by the program; a
// button that was already selected, or that loses its selection, raises nothing.
class RadioButton : public Control {
 public:
  virtual bool Checked() const = 0;
  virtual void Select() = 0;
  virtual void Click() = 0;
  Event OnClick;
};

// A choice list of entries the program gives. OnChange is raised when the user picks an entry
// (Choose, or the mouse, keyboard or wheel), never when the program sets the entry.
class ComboBox : public Control {
 public:
  virtual int ItemIndex() const = 0;
  virtual void SetItemIndex(int index) = 0;
  virtual std::string Text() const = 0;
  virtual void Choose(int index) = 0;
  // The program's new entries in place of the old ones, none chosen; raises nothing.
  virtual void SetEntries(const std::vector<std::string>& entries) = 0;
  Event OnChange;
};

// The text of the line at a row, from 0 to the count shown less one.
using LineText = std::function<std::string(int row)>;

// What the owner says of a line beyond its text: whether it is marked (the list shows a mark
// before the line, which never changes the line's text) and a note, which the line's tooltip
// shows. Asked for when the line is shown or pointed at, like the line's text.
struct LineNote {
  bool marked = false;
  std::string note;  // empty for none
  friend bool operator==(const LineNote&, const LineNote&) = default;
};
using LineNotes = std::function<LineNote(int row)>;

class Menu;

// How a click chooses rows: alone, a range from the last row clicked (Shift), or one row more
// or less (Ctrl).
enum class ClickKind { alone, range, toggle };

// The keys a list of lines acts on while it has the focus.
enum class ListKey { remove, moveUp, moveDown };  // Delete, Ctrl+Up, Ctrl+Down

// A list of text lines. The owner keeps the lines; the list asks for a line's text when it
// shows that line, so that ten thousand lines cost the list no memory of its own. The user
// selects rows by click, Shift+click and Ctrl+click, may drag the selected rows to another
// place, and may drop files and folders from the desktop onto the list.
class ListBox : public Control {
 public:
  // The owner's lines now number count: the lines after the ones shown are appended, and the
  // list scrolls to show the last of them; fewer lines (the owner's were removed) are shown
  // anew.
  virtual void ShowLines(int count) = 0;
  // The owner's lines changed in place (an order changed): all count lines are shown anew.
  virtual void ShowLinesAnew(int count) = 0;
  virtual int Count() const = 0;
  virtual std::string Line(int row) const = 0;
  // Whether the row is in the part of the list scrolled into view.
  virtual bool RowShown(int row) const = 0;

  // From now on every line may carry a mark and a note; the lines shown are drawn anew.
  virtual void SetLineNotes(LineNotes notes) = 0;
  // Whether the list shows the mark before the row's line.
  virtual bool RowMarked(int row) const = 0;
  // The text of the tooltip that pointing at the row shows; empty when it shows none. A line
  // wider than the list shows in it whole, before its note.
  virtual std::string RowToolTip(int row) const = 0;
  // Whether a line is wider than the list, whose horizontal scroll bar then reaches its end.
  virtual bool ScrollsSideways() const = 0;

  // The selected rows, ascending.
  virtual std::vector<int> SelectedRows() const = 0;
  // The program's own selection; raises nothing.
  virtual void SelectRows(const std::vector<int>& rows) = 0;
  // The menu that the user's right click on the list opens.
  virtual Menu& ContextMenu() = 0;

  // The user's actions, each raising its event as the mouse or keyboard does.
  virtual void ClickRow(int row, ClickKind kind) = 0;
  virtual void PressKey(ListKey key) = 0;
  // Dragging the selected rows to stand before row target (Count() for the end).
  virtual void DragSelectedRowsTo(int target) = 0;
  // Dropping files and folders, as shown paths, from the desktop's file manager.
  virtual void DropPaths(const std::vector<std::string>& paths) = 0;

  std::function<void(ListKey)> OnKeyDown;
  std::function<void(int target)> OnDragRows;
  std::function<void(const std::vector<std::string>& paths)> OnDropPaths;
};

// Shows a bitmap unscaled from its top left corner, whenever the window is painted.
class Picture : public Control {
 public:
  virtual void Show(const RgbBitmap& bitmap) = 0;
  // What the picture shows now, as the backend holds it.
  virtual RgbBitmap Shown() const = 0;
};

// A bar that fills while long work runs: a write, Add All, the opening of an image. It is
// hidden while no such work runs.
class ProgressBar : public Control {
 public:
  // Shows the bar filled to done out of total; a total of 0 shows it empty.
  virtual void ShowProgress(int64_t done, int64_t total) = 0;
  virtual void Hide() = 0;
  virtual bool Showing() const = 0;
  // How far it is filled, in thousandths.
  virtual int Filled() const = 0;
};

// The thousandths of total that done is, as a progress bar fills: 0 to 1000.
inline int FilledThousandths(int64_t done, int64_t total) {
  if (total <= 0 || done <= 0) return 0;
  if (done >= total) return 1000;
  return int(done * 1000 / total);
}

// Paths in the browsing controls are texts as the user reads them (UTF-8); the platform turns
// them into the file system's own bytes and back (Platform::LocalPath, Platform::ShownPath).

// The keys the browsing lists act on while they have the focus.
enum class BrowseKey {
  open,       // Enter: as a double click on the focused line
  reread,     // F5: the folder is read again
  selectAll,  // Ctrl+A: every file chosen (the file list only)
};

// The folders from the root down to the current directory, then the current directory's
// subdirectories without the hidden ones, in the file list's order. Every backend's list is a
// BrowsingFolderList (ui/folder_browser.h), which keeps these lines. OnChange is raised whenever
// the directory changes, by the user or by the program, and when the user has the current directory
// read again (a double click on it, or F5).
class DirectoryListBox : public Control {
 public:
  virtual std::string Directory() const = 0;
  // Opens the folder. Throws FileError "Drive not ready" when it does not exist; the list then
  // stays where it was.
  virtual void SetDirectory(const std::string& path) = 0;
  virtual int Count() const = 0;
  virtual std::string Line(int row) const = 0;  // the folder's name, indented by its depth
  virtual int CurrentRow() const = 0;           // the current directory's line
  // The user's double click on a line: opens that folder, if it still exists; the current
  // directory's line reads it again.
  virtual void Open(int row) = 0;
  // The user's arrow keys: the focus on a line, which Enter opens.
  virtual void FocusRow(int row) = 0;
  virtual void PressKey(BrowseKey key) = 0;
  // A folder's name too long for the list ends with "…"; pointing at it shows it whole in this
  // tooltip. Empty for a line the list shows whole.
  virtual std::string RowToolTip(int row) const = 0;
  Event OnChange;
};

// The files of one directory: regular files only, no hidden ones (names beginning with a dot),
// sorted by name without regard to case. OnChange is raised when the user clicks a file (the
// chosen one too) or moves the focus to another file, and after every re-read but one that keeps
// the chosen file; OnDblClick when the user double-clicks a file or presses Enter on it. The list
// reads its directory again by itself when the directory's entries change on disk, once the event
// loop runs.
class FileListBox : public Control {
 public:
  virtual std::string Directory() const = 0;
  // Re-reads the directory, which also becomes the process's current directory. Afterwards no
  // file is chosen.
  virtual void SetDirectory(const std::string& path) = 0;
  // Reads the same directory again. The chosen file stays chosen while it is still there, and
  // then OnChange is not raised. A directory that can no longer be read leaves the list empty.
  virtual void Reread() = 0;
  virtual int Count() const = 0;
  // Every name shown, in the order shown.
  virtual std::vector<std::string> Names() const = 0;
  // The same names in the file system's own bytes, as add all takes them. A re-read makes a new
  // list and leaves this one as it is, for as long as its holder keeps it.
  virtual std::shared_ptr<const std::vector<std::string>> LocalNames() const = 0;
  // The directory and the chosen file's name; empty when no file is chosen.
  virtual std::string FileName() const = 0;
  virtual void Choose(int row) = 0;  // the user's click on a file
  virtual void Open(int row) = 0;    // the user's double click on a file
  virtual void PressKey(BrowseKey key) = 0;
  // Several files chosen at once: the chosen rows, ascending, and the user's click with Shift
  // (a range from the last plain click) or Ctrl (one file more or less). Enter with several
  // chosen raises OnDblClick and keeps them all chosen.
  virtual std::vector<int> ChosenRows() const = 0;
  virtual void ClickRow(int row, ClickKind kind) = 0;
  // As DirectoryListBox's: the whole name of a file whose line ends with "…".
  virtual std::string RowToolTip(int row) const = 0;
  Event OnChange;
  Event OnDblClick;
};

class GroupBox;

// Something controls are placed in: the window's client area or a group box. The container
// owns what it makes, for as long as the window lives.
class Container {
 public:
  virtual ~Container() = default;
  virtual Label& AddLabel(const ControlPlace& place, const std::string& text,
                          Alignment alignment = Alignment::left) = 0;
  virtual Edit& AddEdit(const ControlPlace& place, const std::string& text) = 0;
  virtual Button& AddButton(const ControlPlace& place, const std::string& text) = 0;
  virtual CheckBox& AddCheckBox(const ControlPlace& place, const std::string& text) = 0;
  virtual RadioButton& AddRadioButton(const ControlPlace& place, const std::string& text) = 0;
  virtual ComboBox& AddComboBox(const ControlPlace& place,
                                const std::vector<std::string>& entries) = 0;
  virtual ListBox& AddListBox(const ControlPlace& place, LineText lineText) = 0;
  virtual GroupBox& AddGroupBox(const ControlPlace& place, const std::string& title) = 0;
  virtual Picture& AddPicture(const ControlPlace& place) = 0;
  virtual DirectoryListBox& AddDirectoryListBox(const ControlPlace& place) = 0;
  virtual FileListBox& AddFileListBox(const ControlPlace& place) = 0;
  virtual ProgressBar& AddProgressBar(const ControlPlace& place) = 0;
};

// A framed box with a title; its controls are placed in its own client area.
class GroupBox : public Control {
 public:
  virtual Container& ClientArea() = 0;
  // Alt and the key (a letter of the title) move the focus into the box, as Button's does.
  virtual void SetAccessKey(char key) = 0;
  virtual char AccessKey() const = 0;
};

}  // namespace imagegen::ui
