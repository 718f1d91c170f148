// The conversion: File > "Add and Convert Audio..." and the image list's "Convert for the
// Player...". Its window is made on first use; sound files of any common kind become the
// player's Ogg Vorbis songs in the background, at a quality chosen or at the highest that fits
// the device, and go on the image list in the order chosen once every one is whole: a song made
// from the file of a marked line takes that line's place.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/device_settings.h"
#include "model/image_list.h"
#include "ui/convert_dialog.h"
#include "ui/converted_songs_placing.h"
#include "ui/platform/background_work.h"
#include "ui/window_services.h"

namespace imagegen::ui {

struct ConversionRun;

class ConversionRoom {
 public:
  // What the conversion asks of the rest of the window.
  class Neighbours {
   public:
    virtual ~Neighbours() = default;
    virtual const ImageList& List() const = 0;
    // The settings as the controls hold them now.
    virtual DeviceSettings CurrentSettings() const = 0;
    // Whether the image list's line at row is marked as a file the player will not play.
    virtual bool LineMarked(int row) = 0;
    // The image list's lines chosen now.
    virtual std::vector<int> ChosenLines() = 0;
    // Those of the names to add that the user does not skip as listed already; an empty folder
    // takes names that are full paths.
    virtual std::vector<std::string> NamesToAdd(const std::string& folder,
                                                const std::vector<std::string>& names) = 0;
    // The songs on the image list, in the places of the lines replaced and after its last line,
    // kept for undo and shown.
    virtual PlacedSongs PlaceSongs(const std::vector<LineReplacement>& replacements,
                                   const std::vector<std::string>& appended) = 0;
  };

  ConversionRoom(const WindowServices& services, Neighbours& neighbours);
  ~ConversionRoom();
  ConversionRoom(const ConversionRoom&) = delete;
  ConversionRoom& operator=(const ConversionRoom&) = delete;

  void AddAndConvertAudioClick();
  // Opens the conversion's window with these files (the file system's paths) listed after
  // those it has: how a file that will not play is offered for conversion.
  void ConvertTheseFiles(const std::vector<std::string>& paths);
  // The image list's context menu: the chosen lines marked as files the player will not play,
  // or every marked line when none of the chosen is, offered for conversion.
  void ConvertMarkedClick();

  // The conversion's window, once opened; nullptr before.
  ConvertDialog* Dialog() { return dialog_.get(); }
  bool Converting() const { return work_ && work_->Running(); }

 private:
  // Its window made and connected on first use.
  ConvertDialog& OpenDialog();
  void AddFilesClick();
  void AddFolderClick();
  void ClearClick();
  void ChooseFolderClick();
  void StartClick();
  void CancelClick();
  void CloseClick();
  void ShowProgress(const std::string& text, double fraction);
  // Its songs added once the work is done.
  void Finished(const ConversionRun& run);
  // The marked lines of the image list whose files are among inputs (on disk, not of an opened
  // image), ascending, each with the song of its file in songOf, if any.
  std::vector<LineReplacement> LinesConverted(const std::vector<std::string>& inputs,
                                              const std::map<std::string, std::string>& songOf);
  // True when the folder for the songs is there, or made once the user asks for it; false when
  // the user does not want it made. UserError when it cannot be.
  bool MakeOutputFolder(const std::string& folder);

  const WindowServices& services_;
  Neighbours& neighbours_;
  // Destroyed before the main window's own, which owns it on some platforms; the work is
  // destroyed first, which stops it and waits.
  std::unique_ptr<ConvertDialog> dialog_;
  std::unique_ptr<BackgroundWork> work_;
};

}  // namespace imagegen::ui
