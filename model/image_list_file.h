// Image list files: the device settings and the ordered files of an image, kept as plain UTF-8
// text that a person can read, diff and edit.
//
//   # The SPI player for the demo boards
//   memory = spi
//   size = 16 MBytes
//   boot = rp_spi
//
//   music/01 intro.ogg
//   /home/me/jingles/bell.ogg
//
// A line whose first non-blank character is '#' is a comment, and blank lines are skipped. The
// settings come first, as "name = value" lines with the names and values of the command line's
// device options; settings not given keep the window's defaults. Then one file a line, taken as
// it stands (only the line ending is dropped); a relative path, a relative boot file and a
// relative firmware folder are taken from the list file's folder. "./" in front of a path keeps a
// file whose name begins with
// '#' or blanks, or looks like a setting, from being read as one.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "model/device_options.h"
#include "model/errors.h"
#include "model/image_list.h"

namespace imagegen {

// A list file that cannot be used. what() is one sentence: "FILE:LINE: what is wrong", or
// "FILE: what is wrong" for the file as a whole.
class ListFileError : public UserError {
 public:
  ListFileError(const std::string& fileName, int line, const std::string& problem);
  int line() const { return line_; }

 private:
  int line_;
};

struct ListedFile {
  std::string path;  // relative paths already joined to the list file's folder
  int line = 0;
};

struct ImageListFile {
  std::string fileName;                               // as given to the reader
  DeviceOptions options;                              // the settings lines as given
  std::array<int, kDeviceOptionCount> optionLines{};  // the line of each setting given
  DeviceSettings settings;  // the settings over the window's defaults, tied as the window ties them
  std::vector<ListedFile> files;
};

// Reads the text of a list file. fileName names it in messages, and its folder is where
// relative paths are taken from. Checks all that the text alone can say: UTF-8, the settings'
// names, values and order, at most 10000 files. Throws ListFileError.
ImageListFile ParseImageListText(std::string_view text, const std::string& fileName);

// Reads the list file at path and checks that every file it names is there. What overriding
// gives (the command line's options) is not checked in the file: its boot file, and a large
// page beside SPI memory. Throws ListFileError, or FileError when the list file cannot be read.
ImageListFile ReadImageListFile(const std::string& path, const DeviceOptions& overriding = {});

// Adds the listed files to an empty list, for layout as RecalcLayout gave it for settings, as
// adding each file in turn does; each file taken is progress of addingFiles, as in add all. A file
// that does not fit, or that cannot be read, throws ListFileError naming its line; the list is
// then part-filled, so callers build into a list of their own.
void AddListedFiles(const ImageListFile& file, ImageList& list, DeviceLayout& layout,
                    ProgressSink& progress, Measuring measuring = Measuring::readThrough);

// Whether a list file names the player firmware's folder. A list saved from the window leaves
// it out (the firmware is the user's, found where they keep it); a list that must write the
// same image as one read names the folder of the firmware that image holds.
enum class FirmwareFolderInList { leftOut, named };

// The text of a list file at listPath for settings and paths: paths below the list file's
// folder are written relative to it. Throws UserError for a path that a list file cannot hold
// (a line break in it, or bytes that are not UTF-8).
std::string ImageListText(const DeviceSettings& settings,
                          const std::vector<std::string_view>& paths, const std::string& listPath,
                          FirmwareFolderInList firmwareFolder = FirmwareFolderInList::leftOut);
// The list's form refuses (UserError) a list that holds files of an opened image.
std::string ImageListText(const DeviceSettings& settings, const ImageList& list,
                          const std::string& listPath);

// True for a path that does not depend on the current folder.
bool IsAbsolutePath(std::string_view path);

}  // namespace imagegen
