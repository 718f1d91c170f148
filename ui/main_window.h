// The program's window, which composes its rooms: the firmware panel, the device panel, the
// browser, the image list's files, the writing of the image, the opening of images, the
// conversion and the burning, each owning its controls and state. It makes them in the order of the
// window's picture, wires their events, and answers what each asks of the rest; it owns what they
// share (the layout, the image list with its lines and undo, the status line, the menus, the
// running of events) and shows how far long work has come. Each control's place name in the
// platform's window (the string the picture's tests find it by) is the one the window's rules give
// it; its member says its role.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

#include "audio/decode_check.h"
#include "audio/song_totals.h"
#include "check/image_check.h"
#include "model/device_layout.h"
#include "model/device_settings.h"
#include "model/image_list.h"
#include "model/player_firmware.h"
#include "model/progress_sink.h"
#include "output/build_report.h"
#include "output/image_plan.h"
#include "ui/burn_room.h"
#include "ui/conversion_room.h"
#include "ui/device_panel.h"
#include "ui/display/layout_display.h"
#include "ui/event_runner.h"
#include "ui/file_browser.h"
#include "ui/firmware_panel.h"
#include "ui/image_list_files.h"
#include "ui/image_list_undo.h"
#include "ui/image_opening.h"
#include "ui/image_writing.h"
#include "ui/known_songs.h"
#include "ui/platform/background_work.h"
#include "ui/platform/dialogs.h"
#include "ui/platform/platform.h"
#include "ui/sink_from_worker.h"
#include "ui/window_services.h"
#include "ui/work_progress.h"

namespace imagegen::ui {

class MainWindow : public ProgressSink,
                   private FileBrowser::Neighbours,
                   private ConversionRoom::Neighbours,
                   private ImageOpening::Neighbours,
                   private ImageListFiles::Neighbours,
                   private ImageWriting::Neighbours {
 public:
  MainWindow(Platform& platform, Dialogs& dialogs);

  Window& PlatformWindow() { return *window_; }
  // The settings as the controls hold them now.
  DeviceSettings CurrentSettings() const override;
  const DeviceLayout& Layout() const { return layout_; }
  const ImageList& List() const override { return imageList_; }
  // Opens a file given to the program: a device image or dump as "Open Image..." does, else an
  // image list file as "Open Image List..." does. What is wrong is the error box.
  void OpenFile(const std::string& path);

  // Event handlers, each run by its control's event; the first once the window is made.
  void AboutClick();
  void ClearImageClick();
  void QuitClick();
  bool Writing() const { return writing_->Writing(); }
  // Shaping the image list (main_window_list_events.cc).
  void RemoveFromImageClick();
  void MoveUpClick();
  void MoveDownClick();
  void ImageListKeyDown(ListKey key);
  void ImageListDragRows(int target);
  void ImageListDropPaths(const std::vector<std::string>& paths);
  bool DecodingImageSongs() const { return opening_->DecodingImageSongs(); }
  // Undo and the questions before a long list is lost (main_window_undo.cc).
  void UndoClick();
  // The status line's whole text, a write's result among them, to the clipboard
  // (main_window_written.cc).
  void CopyStatusLineClick();
  void ClearImageButtonClick();
  // The keyboard (main_window_keys.cc).
  void KeysAndStepsClick();
  // The conversion's window, once opened; nullptr before.
  ConvertDialog* Conversion() { return conversion_->Dialog(); }
  bool Converting() const { return conversion_->Converting(); }
  // File > "Burn to SPI Flash..." and "Read SPI Flash to File..." (ui/burn_room.h).
  BurnRoom& Burning() { return *burnRoom_; }

  // The program's name on the task bar, used for progress during long work.
  void SetApplicationTitle(const std::string& title);
  // Long work's progress, as the window draws it: the application title, the bold line, the
  // bar, and a repaint now and then.
  void Step(ProgressPhase phase, int item, int count) override;
  void Progress(ProgressPhase phase, int64_t done, int64_t total) override;

  // A plain message with one OK button, over the window as the work left it.
  void ShowMessage(const std::string& text);
  // The bold file-information line.
  void SetProgressText(const std::string& text);

  // The window's rooms, each with its controls by role.
  FirmwarePanel& Firmware() { return *firmware_; }
  DevicePanel& Device() { return *device_; }
  FileBrowser& Browser() { return *browser_; }
  ConversionRoom& Conversions() { return *conversion_; }
  ImageWriting& Writer() { return *writing_; }
  ImageListFiles& ListFiles() { return *listFiles_; }

  // The controls of the rooms still drawn here, by role; the platform window owns them, and
  // they live as long as this window. Each is placed under the window's rules' name for it (see
  // main_window.cc).
  // Browsing and the image list.
  Label* imageListLabel;  // "Files on Image:"
  Label* fatRangeLabel;   // the volume's sector range
  ListBox* imageListBox;  // the image list, one line per entry
  Picture* usageBar;      // the usage bar
  Label* freeSpaceLabel;  // the free space
  Button* clearImageButton;
  Label* statusLine;  // status line: version and notice of rights

  // Menus and dialogs.
  MenuItem* openImageItem;
  MenuItem* openListItem;
  MenuItem* saveListItem;
  MenuItem* firmwareFolderItem;  // chooses the folder with rp_spi.img and rp_nand.img
  MenuItem* writeImageItem;      // the "Write Image File" button's command, for its key
  MenuItem* cancelWriteItem;     // Escape: stops the write; shown only while one runs
  MenuItem* addAndConvertItem;   // opens the conversion's window
  MenuItem* burnItem;            // opens the window that burns an image onto an SPI chip
  MenuItem* readChipItem;        // opens the window that reads an SPI chip into a file
  MenuItem* convertMarkedItem;   // the marked lines' files in the conversion's window
  MenuItem* quitItem;
  MenuItem* keysItem;           // the window's keys and the steps to an image
  MenuItem* undoItem;           // brings back the image list before its last remove, move or clear
  MenuItem* copyStatusItem;     // the status line's whole text to the clipboard
  MenuItem* cancelOpeningItem;  // Escape: stops an opened image's decode; shown while it runs
  MenuItem* aboutItem;
  MenuItem* lastFolderItem;  // File > Go to Last Folder, with the folder's path
  MenuItem* removeItem;      // the image list's context menu
  MenuItem* moveUpItem;
  MenuItem* moveDownItem;

 private:
  void CreateImageList(Container& client);
  void CreateMenus();
  // Access keys on the buttons and boxes, and the menu items' keys.
  void AddKeyboardAccess();
  void ConnectEvents();
  // Wraps a handler so that an error it raises ends it and shows the error box. While the
  // program sets controls from an opened list, their events run nothing.
  template <class... Parameters>
  std::function<void(Parameters...)> Handler(void (MainWindow::*handler)(Parameters...)) {
    return services_.Handler(*this, handler);
  }
  // The image list changed in place: names, counters and displays afresh, the rows selected.
  void ImageListChanged(const std::vector<int>& selection);
  // The controls show settings, as an opened list gives them, with no event run.
  void ShowSettings(const DeviceSettings& settings);
  // The layout for the settings and the list, then shown.
  void RecalcLayout();
  // The layout display shows layout_ whole: device figures, usage bar with the listed files,
  // free-space texts.
  void ShowLayout();
  // The free-space texts and the listed files' span on the bar, after files were added.
  void ShowListSpace();
  // Adds through add, which adds names of files (none when empty); the list's space and the
  // emptied file information follow, however the adding ends.
  AddResult AddShowingSpace(bool names, const std::function<AddResult()>& add);
  void ShowImageListLines();
  // Shows the image list's new lines, and its space while files are being added.
  void FlushDisplay();
  void RepaintThrottled();
  // Listed files changed on disk since the window read them (main_window_changed_songs.cc):
  // their facts are read again and their lines measured again.
  void NoticeChangedSongs() override;
  // The mark and tooltip of the image list's line at row: a file the player will not play.
  LineNote ImageListLineNote(int row);
  audio::SongTotals ImageListSongs();
  void ShowSongTotals();
  // "; smallest device: 16 MBytes": the smallest nominal size that holds the image list at the
  // memory, block and page settings shown, for the status line (main_window_smallest.cc).
  std::string SmallestDeviceText() const;
  // Asks before a write of files that will not play; false when the user says no.
  bool WriteSongsThatWillNotPlay();
  // Keeps the image list as it is now for Ctrl+Z, before a remove, move or clear.
  void KeepForUndo();
  // Whether the window may close: a write running is cancelled and the window stays; an image
  // list changed since it was last saved or opened is offered for saving (Save, Don't Save,
  // Cancel) (main_window_undo.cc).
  bool MayClose();
  // True when the list is short, or the user answers Yes to question ("Clear")
  // followed by " the image list of N files?".
  bool LoseImageList(const std::string& question);
  // The names of folder's files to add: each that the image list holds already is asked about
  // (Add, Skip, or either for all the rest) and left out when skipped. An empty folder takes
  // names that are full paths.
  std::vector<std::string> NamesToAdd(const std::string& folder,
                                      const std::vector<std::string>& names) override;
  // Adds those of the names that NamesToAdd keeps, as Add All does, stopping at a refusal. An
  // empty folder takes names that are full paths.
  void AddFilesOfFolder(const std::string& folder, const std::vector<std::string>& names) override;
  // Adds the one file chosen in the browser, asking first when it is listed already.
  void AddChosenFile(const std::string& shownPath) override;
  int32_t CountSectors(const std::string& path) override;
  int32_t FreeSectors() const override { return layout_.freeSectors; }
  // Asks once whether to convert the sound files of the lines from firstAdded on that the player
  // will not play (not Ogg Vorbis), and offers them to the conversion's window when the answer is
  // Yes.
  void OfferToConvertAdded(int firstAdded);
  // The status line after a write: the three files, the listed files' number and bytes, and
  // the firmware that went into the image (main_window_written.cc).
  void ShowImageWritten(const std::string& imagePath, const ImagePlan& plan);
  // The status line after a write: which firmware went into the image.
  void ShowFirmwareUsed(const std::string& imagePath, const std::optional<PlayerFirmware>& used);
  // What the write asks of the window (main_window_written.cc).
  bool ReadyToWrite() override;
  bool MissingBootCodeAccepted() const override { return firmware_->MissingBootCodeAccepted(); }
  std::unique_ptr<WorkProgress> ShowWorkProgress() override;
  ProgressSink& WindowProgress() override { return *this; }
  void ShowBoldLine(const std::string& text) override { SetProgressText(text); }
  void PaintNow() override { window_->PaintNow(); }
  void ImageWritten(const std::string& path, const ImagePlan& plan) override;
  // What the opening of an image asks of the window (main_window_list_events.cc).
  std::string BoldLine() const override { return browser_->fileInfoLabel->Text(); }
  ProgressBar& WorkBar() override { return *browser_->progressBar; }
  void TakeOpenedImage(OpenedImage& opened, ImageSongs& songs) override;
  void TakeOpenedList(const DeviceSettings& settings, ImageList& list) override;
  // What the conversion asks of the window (main_window_list_events.cc).
  bool LineMarked(int row) override;
  std::vector<int> ChosenLines() override;
  PlacedSongs PlaceSongs(const std::vector<LineReplacement>& replacements,
                         const std::vector<std::string>& appended) override;

  Platform& platform_;
  Dialogs& dialogs_;
  std::unique_ptr<Window> window_;  // owns every control above
  EventRunner runner_;
  WindowServices services_;
  std::unique_ptr<FirmwarePanel> firmware_;
  std::unique_ptr<DevicePanel> device_;
  std::unique_ptr<FileBrowser> browser_;
  std::unique_ptr<ImageWriting> writing_;
  std::unique_ptr<ImageListFiles> listFiles_;
  std::optional<LayoutDisplay> layoutDisplay_;
  bool listSpaceStale_ = false;  // files were added since the list's space was last shown
  DeviceLayout layout_;
  ImageList imageList_;
  std::optional<std::chrono::steady_clock::time_point> lastRepaint_;
  bool eventsHeld_ = false;
  KnownSongs songs_;
  // How each file of the opened image decoded, by where its bytes begin in the image.
  ImageSongs imageSongs_;
  bool statusShowsSongs_ = false;  // the status line shows the image list's playing time
  // Where the settings of the image opened last came from, said before the playing time while
  // the list holds its files.
  std::string openedImageNote_;
  ImageListUndo undo_;
  WorkProgress* workProgress_ = nullptr;      // the long work running now, if any
  std::string countingTitle_, progressText_;  // kept, so that counting files allocates nothing
  // Destroyed before the main window's own, which owns the conversion's window on some
  // platforms.
  std::unique_ptr<ConversionRoom> conversion_;
  std::unique_ptr<ImageOpening> opening_;  // as conversion_: its decode stops first
  std::unique_ptr<BurnRoom> burnRoom_;     // as conversion_, destroyed before the main window
};

}  // namespace imagegen::ui
