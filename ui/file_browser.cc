#include "ui/file_browser.h"

#include "audio/audio_facts.h"
#include "model/errors.h"
#include "model/megabytes_text.h"
#include "model/source_file.h"
#include "model/user_settings.h"
#include "os/system_error.h"
#include "ui/display/layout_texts.h"
#include "ui/recent_lists.h"
#include "ui/window_texts.h"

namespace imagegen::ui {

namespace {

constexpr Font kInfoFont{11, true};  // the bold file-information line

// "Size: 1.0M (2048 sectors) (fits to device)": the size in MB with one decimal and the
// locale's decimal separator.
std::string FileSizeText(int32_t sectors, int32_t freeSectors) {
  return "Size: " + MegabytesText(sectors, 1, LocaleDecimalSeparator()) + "M (" +
         std::to_string(sectors) + " sectors)" +
         (sectors <= freeSectors ? " (fits to device)" : " (does not fit to device)");
}

}  // namespace

FileBrowser::FileBrowser(Container& client, const WindowServices& services, KnownSongs& songs,
                         Neighbours& neighbours)
    : services_(services), songs_(songs), neighbours_(neighbours) {
  const Platform& platform = services_.platform;
  driveCButton = &client.AddButton(Place("Button1", 335, 8, 40, 22), "C:\\");
  driveDButton = &client.AddButton(Place("Button2", 379, 8, 40, 22), "D:\\");
  driveEButton = &client.AddButton(Place("Button3", 423, 8, 40, 22), "E:\\");
  driveCButton->SetToolTip(platform.Drive('C').toolTip);
  driveDButton->SetToolTip(platform.Drive('D').toolTip);
  driveEButton->SetToolTip(platform.Drive('E').toolTip);
  folderList = &client.AddDirectoryListBox(Place("DirectoryListBox1", 335, 34, 180, 176));
  fileListHint = &client.AddLabel(Place("Label9", 522, 14, 262, 14),
                                  "Double Click to Add (Ogg Vorbis) Files to Image");
  fileList = &client.AddFileListBox(Place("FileListBox1", 522, 34, 314, 176));
  addAllButton = &client.AddButton(Place("AddAll", 756, 214, 80, 24), "Add All");
  // Over the file list's right end, beside its hint: the files chosen there.
  addButton = &client.AddButton(Place("AddChosen", 786, 8, 50, 22), "Add");
  fileInfoLabel = &client.AddLabel(Place("Label12", 335, 216, 415, 16), kFileInfoHint);
  fileInfoLabel->SetTextFont(kInfoFont);
  fileSizeLabel = &client.AddLabel(Place("Label13", 335, 236, 245, 14), "");
  songInfoLabel = &client.AddLabel(Place("songInfo", 585, 236, 165, 14), "");
  // Over the end of the bold line, whose progress texts are short.
  progressBar = &client.AddProgressBar(Place("progressBar", 630, 218, 120, 14));
  // A long path would be cut at the Add All button, hiding the file's name.
  fileInfoLabel->ElidePathsInTheMiddle();
  fileSizeLabel->ElidePathsInTheMiddle();
}

void FileBrowser::ShowWorkingFolder() {
  folderList->SetDirectory(services_.platform.CurrentDirectory());
  // A folder that cannot be read leaves the file list empty, and the error box says why.
  services_.runner.Run([this] { fileList->SetDirectory(folderList->Directory()); });
}

void FileBrowser::ConnectEvents() {
  folderList->OnChange = services_.Handler(*this, &FileBrowser::FolderChange);
  addAllButton->OnClick = services_.Handler(*this, &FileBrowser::AddAllClick);
  addButton->OnClick = services_.Handler(*this, &FileBrowser::AddChosenFilesClick);
  driveCButton->OnClick = services_.Handler(*this, &FileBrowser::DriveCClick);
  driveDButton->OnClick = services_.Handler(*this, &FileBrowser::DriveDClick);
  driveEButton->OnClick = services_.Handler(*this, &FileBrowser::DriveEClick);
  fileList->OnDblClick = services_.Handler(*this, &FileBrowser::AddChosenFilesClick);
  fileList->OnChange = services_.Handler(*this, &FileBrowser::FileChange);
  if (lastFolderItem_)
    lastFolderItem_->OnClick = services_.Handler(*this, &FileBrowser::GoToLastFolderClick);
}

// The folder and file lists still start in the working folder: a relative boot code file is
// found in the folder browsed, so starting elsewhere would change which boot code a write takes.
void FileBrowser::OfferLastFolder(MenuItem& item) {
  lastFolderItem_ = &item;
  lastFolder_ = RememberedValue(kLastFolderSetting);
  if (!lastFolder_.empty() && IsDirectory(lastFolder_))
    item.SetText({"Go to Last Folder: " + services_.platform.ShownPath(lastFolder_), 'G'});
  else
    item.SetVisible(false);
}

void FileBrowser::OpenDrive(char letter) {
  const DriveFolder drive = services_.platform.Drive(letter);
  if (drive.path.empty())
    throw FileError("Drive not ready", std::string(1, letter) + ":\\", drive.notReadyReason,
                    os::SystemErrorFor(std::errc::no_such_device));
  folderList->SetDirectory(drive.path);
  services_.runner.RethrowPending();
}

void FileBrowser::DriveCClick() { OpenDrive('C'); }
void FileBrowser::DriveDClick() { OpenDrive('D'); }

void FileBrowser::DriveEClick() {
  // Volumes come and go while it runs.
  driveEButton->SetToolTip(services_.platform.Drive('E').toolTip);
  OpenDrive('E');
}

void FileBrowser::FolderChange() {
  fileList->SetDirectory(folderList->Directory());
  // For File > Go to Last Folder in the next run; this run started in the working folder.
  RememberValues(kLastFolderSetting, {services_.platform.LocalPath(folderList->Directory())});
}

void FileBrowser::FileChange() {
  neighbours_.NoticeChangedSongs();
  const Platform& platform = services_.platform;
  const std::string path = fileList->FileName();
  if (!path.empty()) fileInfoLabel->SetText(path);
  const int32_t sectors = neighbours_.CountSectors(platform.LocalPath(path));
  fileSizeLabel->SetText(sectors > 0 ? FileSizeText(sectors, neighbours_.FreeSectors())
                                     : std::string());
  ShowSongInfo(path.empty() ? path : platform.LocalPath(path));
}

void FileBrowser::AddAllClick() {
  // Held, not copied: a re-read of the folder while the work runs leaves these names as they are.
  const std::shared_ptr<const std::vector<std::string>> names = fileList->LocalNames();
  neighbours_.AddFilesOfFolder(services_.platform.LocalPath(folderList->Directory()), *names);
}

void FileBrowser::AddChosenFilesClick() {
  const std::vector<int> rows = fileList->ChosenRows();
  const std::string chosen = fileList->FileName();
  if (rows.size() <= 1 && !chosen.empty()) return neighbours_.AddChosenFile(chosen);
  if (rows.empty()) return;
  // Held, not copied, as Add All holds them: a re-read while the work runs changes nothing here.
  const std::shared_ptr<const std::vector<std::string>> shown = fileList->LocalNames();
  std::vector<std::string> names;
  for (const int row : rows)
    if (row < int(shown->size())) names.push_back((*shown)[size_t(row)]);
  neighbours_.AddFilesOfFolder(services_.platform.LocalPath(fileList->Directory()), names);
}

void FileBrowser::GoToLastFolderClick() {
  const Platform& platform = services_.platform;
  if (!IsDirectory(lastFolder_)) {
    lastFolderItem_->SetVisible(false);
    services_.ShowMessage("The folder " + platform.ShownPath(lastFolder_) +
                          " no longer exists; browse to the songs with the folder list.");
    return;
  }
  folderList->SetDirectory(platform.ShownPath(lastFolder_));
  services_.runner.RethrowPending();
}

void FileBrowser::ClearFileInformation() {
  fileInfoLabel->SetText({});
  fileSizeLabel->SetText({});
  ShowSongInfo({});
}

void FileBrowser::ShowSongInfo(const std::string& path) {
  if (path.empty()) {
    songInfoLabel->SetText({});
    songInfoLabel->SetToolTip({});
    return;
  }
  songs_.NoticeChanged(path);
  const audio::AudioFacts& facts = songs_.Facts(path);
  if (facts.plays()) {
    songInfoLabel->SetText(std::string(audio::KindName(facts.kind)) + ", " +
                           audio::PlayingTimeText(facts.playingMs));
    songInfoLabel->SetToolTip({});
  } else {
    songInfoLabel->SetText(std::string("Will not play: ") + audio::KindName(facts.kind));
    songInfoLabel->SetToolTip("The player plays Ogg Vorbis files only; this file " +
                              audio::WhyItWillNotPlay(facts));
  }
}

}  // namespace imagegen::ui
