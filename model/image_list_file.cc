/*
 * Turns the text of an image list into settings and file paths, and writes such text back.
 * ParseImageListText cuts the text into lines for ListParser, which sorts them into settings and
 * files and ties the settings together at the end; ReadImageListFile adds the checks that need the
 * disk, and AddListedFiles then fills an image list. Line numbers travel with the parsed data so
 * that later failures can still point at the text. Writing uses the reader's own tests for
 * comments, settings and boot words to decide when a path needs a mark, so a change to those tests
 * changes both directions.
 */
#include "model/image_list_file.h"

#include "model/image_list.h"
#include "model/integer_text.h"
#include "model/player_firmware.h"
#include "model/source_file.h"
#include "model/utf8_text.h"
#include "os/directory.h"

namespace imagegen {

namespace {

// A list names at most the image's files, each by a path of a few kilobytes at most.
constexpr int64_t kMaxListFileBytes = 64 << 20;
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The folder part of path with its last separator ("/" for a file at the root), or empty.
std::string_view FolderWithSeparator(std::string_view path) {
  // The result is a view into path, so the string behind it must outlive it.
  const size_t separator = os::LastFolderSeparator(path);
  return separator == std::string_view::npos ? std::string_view() : path.substr(0, separator + 1);
}

std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // A non-blank character was found above, so the search from the end finds one too.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsBlankOrComment(std::string_view line) {
  const std::string_view text = Trim(line);
  return text.empty() || text[0] == '#';
}

bool IsNameCharacter(char c, bool first) {
  // Compares ASCII ranges only, so neither the locale nor the bytes of a UTF-8 letter can make a
  // setting name.
  const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return letter || (!first && ((c >= '0' && c <= '9') || c == '-' || c == '_'));
}

// The name of a "name = value" line, or empty when the line is not a setting.
std::string_view SettingName(std::string_view line) {
  size_t i = line.find_first_not_of(kBlanks);
  if (i == std::string_view::npos || !IsNameCharacter(line[i], true)) return {};
  const size_t start = i;
  while (i < line.size() && IsNameCharacter(line[i], false)) ++i;
  const size_t end = i;
  while (i < line.size() && kBlanks.find(line[i]) != std::string_view::npos) ++i;
  // Only blanks may stand between the name and '='. "my song = 1.ogg" is therefore a file, since
  // 's' follows "my ", while "a=b.ogg" yields the name "a" and is treated as a setting.
  if (i == line.size() || line[i] != '=') return {};
  return line.substr(start, end - start);
}

// A listed path as the program uses it: "./" in front dropped, a relative path joined to the
// list file's folder.
std::string TakenFromFolder(std::string_view folder, std::string_view path) {
  // Without a folder there is nothing to join, and the path keeps even its "./". With the folder
  // "music/", "././a.ogg" becomes "music/a.ogg".
  if (folder.empty() || IsAbsolutePath(path)) return std::string(path);
  while (path.starts_with("./")) path.remove_prefix(2);
  return std::string(folder) + std::string(path);
}

// The boot values that name no file.
bool IsBootKeyword(std::string_view value) {
  // The match is exact, so a boot file that is itself called "empty" has to be written "./empty".
  return value == "empty" || value == "rp_spi" || value == "rp_nand";
}

std::string SettingNames() {
  std::string names;
  for (int i = 0; i < kDeviceOptionCount; ++i)
    names += std::string(i ? ", " : "") + DeviceOptionName(DeviceOption(i));
  return names;
}

std::string HexByte(unsigned char c) {
  const char* digits = "0123456789ABCDEF";
  // c is unsigned so that bytes from 0x80 up do not give a negative index; 0xE9 picks digits 14
  // and 9.
  return std::string("0x") + digits[c >> 4] + digits[c & 15];
}

// Takes the lines in file order through ReadLine, then Finish once, which moves the result out and
// leaves the parser spent.
class ListParser {
 public:
  explicit ListParser(const std::string& fileName)
      : fileName_(fileName), folder_(FolderWithSeparator(fileName)) {
    file_.fileName = fileName;
  }

  void ReadLine(std::string_view line, int number) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // a list saved on Windows
    // Runs before the line is classified, so comments must be valid text as well.
    CheckText(line, number);
    if (IsBlankOrComment(line)) return;
    const std::string_view name = SettingName(line);
    if (!name.empty()) {
      // A name holds no '=', so the first one is where SettingName stopped; "boot = a=b.bin" keeps
      // "a=b.bin" as its value.
      ReadSetting(name, Trim(line.substr(line.find('=') + 1)), number);
    } else {
      // The line goes on untrimmed, because blanks at either end belong to the file's name.
      ReadFile(line, number);
    }
  }

  ImageListFile Finish() {
    const DeviceOptions& options = file_.options;
    file_.settings = ApplyDeviceOptions(options, DeviceSettings{});
    // Memory and page may come in either order, so they can be compared only after the last line.
    // Only a page setting that was given is refused, since the message points at its line.
    if (file_.settings.memoryKind == MemoryKind::spi && options.Given(DeviceOption::page) &&
        options.settings.pageKind == PageKind::large)
      Fail(file_.optionLines[int(DeviceOption::page)],
           "page = large, but SPI memory has small pages only; write page = small, or memory = "
           "nand");
    return std::move(file_);
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& problem) const {
    throw ListFileError(fileName_, line, problem);
  }

  void CheckText(std::string_view line, int number) const {
    const size_t bad = FirstInvalidUtf8(line);
    // The column counts bytes from 1, not characters.
    if (bad != std::string_view::npos)
      Fail(number, "the text is not UTF-8 (byte " + HexByte(static_cast<unsigned char>(line[bad])) +
                       " in column " + std::to_string(bad + 1) + "); save the list file as UTF-8");
    const size_t nul = line.find('\0');
    if (nul != std::string_view::npos)
      Fail(number, "a NUL byte in column " + std::to_string(nul + 1) +
                       ", which no setting or path can hold");
  }

  void ReadSetting(std::string_view name, std::string_view value, int number) {
    const std::optional<DeviceOption> option = FindDeviceOption(name);
    // Looked up before the position is checked, so a file such as "a=b.ogg" further down is
    // reported as an unknown setting, not as a late one.
    if (!option)
      Fail(number,
           "unknown setting '" + std::string(name) + "'; the settings are " + SettingNames());
    if (!file_.files.empty())
      Fail(number, "the setting " + std::string(name) + " comes after the first file (line " +
                       std::to_string(file_.files[0].line) +
                       "); settings come first, and a file of this name needs ./ in front");
    // Lines are numbered from 1, so 0 means the setting has not been given yet.
    const int first = file_.optionLines[int(*option)];
    if (first)
      Fail(number,
           std::string(name) + " is given twice (first on line " + std::to_string(first) + ")");
    if (value.empty()) Fail(number, std::string(name) + " has no value");
    std::string text(value);
    try {
      // The number itself is dropped; the call is made so that text which is no 32-bit integer is
      // refused here, with its line.
      if (*option == DeviceOption::startSector || *option == DeviceOption::accessTime)
        ConvertIntegerText(text);
      // Boot words stay as they are; other boot values and the firmware folder are paths, joined
      // to the list's folder before they are stored.
      if ((*option == DeviceOption::boot && !IsBootKeyword(text)) ||
          *option == DeviceOption::firmware)
        text = TakenFromFolder(folder_, text);
      SetDeviceOption(file_.options, *option, text);
    } catch (const UserError& e) {
      Fail(number, std::string(e.what()) + " for " + std::string(name));
    }
    // Recorded only once the value is accepted; Finish and ReadImageListFile use it to place their
    // errors.
    file_.optionLines[int(*option)] = number;
  }

  void ReadFile(std::string_view line, int number) {
    // Tested before adding, so the list may reach the limit and the next file is the one refused.
    if (file_.files.size() == size_t(kMaxImageFiles))
      Fail(number, "more than " + std::to_string(kMaxImageFiles) +
                       " files; the image holds at most " + std::to_string(kMaxImageFiles));
    std::string path = TakenFromFolder(folder_, line);
    // Tested after joining: with the folder "music/", a line "./" becomes "music/" and a line "."
    // becomes "music/.", and both are caught.
    if (path.empty() || os::IsFolderSeparator(path.back()) || path.ends_with("/."))
      Fail(number, std::string("'").append(line) +
                       "' names a folder, not a file; list its files one a line");
    file_.files.push_back(ListedFile{std::move(path), number});
  }

  // This and folder_ refer to the caller's string, which must outlive the parser.
  const std::string& fileName_;
  std::string_view folder_;
  ImageListFile file_;
};

// The text for path in a list file whose folder (with its separator) is folder, that the
// parser reads back as the same path. Throws UserError when no text can say it.
std::string PathForList(std::string_view path, std::string_view folder, const char* what) {
  if (path.find_first_of("\r\n") != std::string_view::npos)
    throw UserError("The " + std::string(what) + " '" + std::string(path) +
                    "' holds a line break and cannot be saved in an image list");
  if (FirstInvalidUtf8(path) != std::string_view::npos)
    throw UserError("The " + std::string(what) + " '" + std::string(path) +
                    "' is not UTF-8 text and cannot be saved in an image list; rename it");
  // For the folder "/m/", "/m/a.ogg" leaves "a.ogg". "/m//a.ogg" leaves "/a.ogg", which would no
  // longer be taken from the folder, so that path is kept whole. An empty result means the path is
  // not below the folder.
  const std::string_view below = path.starts_with(folder) ? path.substr(folder.size()) : "";
  if (!folder.empty() && !below.empty() && !os::IsFolderSeparator(below[0]) &&
      !below.starts_with("./")) {
    path = below;  // what the reader would change ("//", "./") stays in a full path
  } else if (!folder.empty() && !IsAbsolutePath(path)) {
    // The reader would join such a path to the list's folder and so arrive at a different file.
    throw UserError("The " + std::string(what) + " '" + std::string(path) +
                    "' is relative to another folder than the image list's; give its full path");
  }
  if (IsAbsolutePath(path)) return std::string(path);
  // "./" keeps the name from being read as a comment, a blank line or a setting.
  const bool needsMark =
      IsBlankOrComment(path) || !SettingName(path).empty() || IsBootKeyword(path);
  // "#1.ogg" becomes "./#1.ogg" and "a=b.ogg" becomes "./a=b.ogg". Boot words are marked too,
  // since this text can become the value of the boot setting.
  return (needsMark ? "./" : "") + std::string(path);
}

// A path as the value of a setting, which loses its blanks at either end when read.
std::string PathSettingForList(const std::string& path, std::string_view folder, const char* what) {
  std::string value = PathForList(path, folder, what);
  // The text has at least one character here, as an empty path counts as blank and gets "./". A
  // mark in front cannot protect a blank at the end, hence the refusal.
  if (kBlanks.find(value.back()) != std::string_view::npos)
    throw UserError("The " + std::string(what) + " '" + path +
                    "' ends in a blank and cannot be saved in an image list; rename it");
  // " a.bin" becomes "./ a.bin", whose blank is no longer at the edge that the reader trims.
  if (kBlanks.find(value.front()) != std::string_view::npos) value = "./" + value;
  return value;
}

std::string SettingForList(const DeviceSettings& settings, DeviceOption option,
                           std::string_view folder) {
  std::string value = DeviceOptionValue(settings, option);
  if (option == DeviceOption::boot && settings.bootChoice == BootChoice::bootFile) {
    // An empty name would otherwise be written as a path, or fail with a message about folders.
    if (settings.bootFileName.empty())
      throw UserError("No custom boot code file is named; choose one before saving the image list");
    value = PathSettingForList(value, folder, "boot code file");
  }
  if (option == DeviceOption::firmware)
    value = PathSettingForList(value, folder, "player firmware folder");
  if (option == DeviceOption::startSector || option == DeviceOption::accessTime) {
    try {
      // The same conversion the reader applies, so a number it would refuse is never saved.
      ConvertIntegerText(value);
    } catch (const UserError& e) {
      throw UserError(std::string("The ") +
                      (option == DeviceOption::accessTime ? "bus access time" : "start sector") +
                      " cannot be saved: " + e.what());
    }
    // The conversion accepts blanks in front of a number, so they can still be there.
    value = std::string(Trim(value));
  }
  return std::string(DeviceOptionName(option)) + " = " + value + "\n";
}

}  // namespace

bool IsAbsolutePath(std::string_view path) { return os::IsFullPath(path); }

namespace {

// "FILE:LINE: ", or "FILE: " for the file as a whole.
std::string Located(const std::string& fileName, int line) {
  std::string text = fileName;
  if (line > 0) {
    text += ':';
    text += std::to_string(line);
  }
  text += ": ";
  return text;
}

}  // namespace

ListFileError::ListFileError(const std::string& fileName, int line, const std::string& problem)
    : UserError(Located(fileName, line) + problem), line_(line) {}

ImageListFile ParseImageListText(std::string_view text, const std::string& fileName) {
  // Left in place, the mark would become part of the first line, and a comment or setting there
  // would be read as a file.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  ListParser parser(fileName);
  int number = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    // A last line without a line end still counts. "a\nb\n" gives two lines, not three, because
    // start then equals the size; empty text gives none.
    if (end == std::string_view::npos) end = text.size();
    parser.ReadLine(text.substr(start, end - start), ++number);
    start = end + 1;
  }
  return parser.Finish();
}

ImageListFile ReadImageListFile(const std::string& path, const DeviceOptions& overriding) {
  InputFile input;
  if (!input.Open(path)) throw FileError::NotFound(path);
  // Checked before the buffer is made, so a wrong file does not cost its whole size in memory.
  if (input.size() > kMaxListFileBytes)
    throw ListFileError(path, 0,
                        "larger than 64 MiB, which no image list is; is it the right file?");
  std::string text(static_cast<size_t>(input.size()), '\0');
  // Cuts the text to the bytes that were read; zeros left over from the fill would be refused as
  // NUL bytes.
  text.resize(input.Read(text.data(), text.size()));
  input.Close();

  ImageListFile file = ParseImageListText(text, path);
  // Goes through the files in list order, so the first one that cannot be used is the one
  // reported.
  for (const ListedFile& listed : file.files) {
    switch (KindOfFile(listed.path)) {
      case FileKind::regular:
        break;
      case FileKind::missing:
        throw ListFileError(path, listed.line, "File not found: " + listed.path);
      case FileKind::directory:
        throw ListFileError(path, listed.line,
                            listed.path + " is a folder, not a file; list its files one a line");
      case FileKind::other:
        throw ListFileError(path, listed.line,
                            listed.path + " is not a regular file; copy it to one first");
    }
  }
  // A preset on the overriding side also counts as replacing the file's boot choice.
  const bool bootOverridden =
      overriding.Given(DeviceOption::boot) || overriding.Given(DeviceOption::preset);
  if (!bootOverridden && file.options.Given(DeviceOption::boot) &&
      file.settings.bootChoice == BootChoice::bootFile &&
      KindOfFile(file.settings.bootFileName) == FileKind::missing)
    throw ListFileError(path, file.optionLines[int(DeviceOption::boot)],
                        "Boot code file not found: " + file.settings.bootFileName);
  return file;
}

void AddListedFiles(const ImageListFile& file, ImageList& list, DeviceLayout& layout,
                    ProgressSink& progress, Measuring measuring) {
  for (size_t i = 0; i < file.files.size(); ++i) {
    const ListedFile& listed = file.files[i];
    // list and layout carry over from one file to the next, so whether a file is accepted can
    // depend on those before it.
    const AddResult added = AddFileToImage(listed.path, list, layout, measuring);
    if (!added)
      throw ListFileError(
          file.fileName, listed.line,
          added.refusal + " for " + listed.path + "; choose a larger device or list fewer files");
    // Reported after the file is in, counting from 1: three files give 1, 2 and 3 of 3.
    progress.Progress(ProgressPhase::addingFiles, int64_t(i) + 1, int64_t(file.files.size()));
  }
}

std::string ImageListText(const DeviceSettings& settings,
                          const std::vector<std::string_view>& paths, const std::string& listPath,
                          FirmwareFolderInList firmwareFolder) {
  const std::string_view folder = FolderWithSeparator(listPath);
  std::string text =
      "# Image Generator image list: the device, then the files in the order of the image.\n"
      "# Relative paths are taken from this file's folder.\n";
  for (int i = 0; i < kDeviceOptionCount; ++i) {
    const DeviceOption option = DeviceOption(i);
    // The preset is not written; the loop writes the separate settings instead.
    if (option == DeviceOption::preset) continue;
    // The folder is written only if the caller asks for it, one is set, and the boot choice has a
    // firmware kind.
    if (option == DeviceOption::firmware &&
        (firmwareFolder == FirmwareFolderInList::leftOut || settings.firmwareFolder.empty() ||
         !FirmwareKindOf(settings.bootChoice)))
      continue;
    if (option == DeviceOption::startSector && !settings.forceStart) continue;
    text += SettingForList(settings, option, folder);
  }
  text += "\n";
  for (std::string_view path : paths) text += PathForList(path, folder, "file") + "\n";
  return text;
}

std::string ImageListText(const DeviceSettings& settings, const ImageList& list,
                          const std::string& listPath) {
  // The whole list is checked before any text is built, so one entry from the opened image refuses
  // the save.
  for (int i = 0; i < list.count(); ++i) {
    if (list.entry(i).inImage())
      throw UserError("The image list holds files of the image " + list.sourceImage().path +
                      ", which a list file cannot name; write the image first, or take its "
                      "files out with imagegen-cli extract");
  }
  std::vector<std::string_view> paths;
  paths.reserve(size_t(list.count()));
  // These are views into the list's entries, so the list must stay unchanged until the text is
  // built.
  for (int i = 0; i < list.count(); ++i) paths.push_back(list.entry(i).path);
  return ImageListText(settings, paths, listPath);
}

}  // namespace imagegen
