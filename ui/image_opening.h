// File > "Open Image...": an image or a chip's dump read with the settings found for it, its
// files listed "(in image)", then every song of it decoded in the background with its progress
// in the bold line and File > "Cancel Opening" (Escape) to stop it. The opened list takes the
// window's place only once every song is decoded; an image that cannot be read, or an opening
// cancelled, leaves the list as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "audio/decode_check.h"
#include "check/image_check.h"
#include "model/device_settings.h"
#include "model/image_list.h"
#include "model/progress_sink.h"
#include "ui/platform/background_work.h"
#include "ui/window_services.h"
#include "ui/work_progress.h"

namespace imagegen::ui {

struct ImageSongsRun;

// How each file of an opened image decoded, by where its bytes begin in the image.
using ImageSongs = std::unordered_map<int64_t, audio::DecodeCheck>;

// An opened image's list and what the window shows with it, waiting for its songs' decode.
struct OpenedImage {
  ImageList list;
  DeviceSettings settings;
  bool settingsFound = false;  // from the image's report or volume: the controls show them
  std::string note;            // where the settings came from, for the status line
};

class ImageOpening {
 public:
  // What the opening asks of the rest of the window.
  class Neighbours {
   public:
    virtual ~Neighbours() = default;
    virtual DeviceSettings CurrentSettings() const = 0;
    // The bar beside the bold line, shown for the image's check while the result lives.
    virtual std::unique_ptr<WorkProgress> ShowWorkProgress() = 0;
    // How the window draws the check's progress.
    virtual ProgressSink& WindowProgress() = 0;
    virtual std::string BoldLine() const = 0;
    virtual void ShowBoldLine(const std::string& text) = 0;
    // The bar beside the bold line, for the songs' decode.
    virtual ProgressBar& WorkBar() = 0;
    // The opened image's list, whose songs decoded as songs says, takes the window's place.
    virtual void TakeOpenedImage(OpenedImage& opened, ImageSongs& songs) = 0;
  };

  ImageOpening(const WindowServices& services, Neighbours& neighbours);
  ~ImageOpening();
  ImageOpening(const ImageOpening&) = delete;
  ImageOpening& operator=(const ImageOpening&) = delete;
  // The menu's Open Image and Cancel Opening, the latter shown only while songs decode.
  void ConnectEvents(MenuItem& openItem, MenuItem& cancelItem);

  void OpenImageClick();
  // Stops the decoding of an opened image's songs; the list stays as it was.
  void CancelOpeningClick();
  // The image's files listed "(in image)", read with the settings found for it, which the
  // controls then show; the status line says where they came from.
  void OpenImage(const std::string& path);
  bool DecodingImageSongs() const;

  OpenFileDialog imageOpenDialog;  // the image, or a chip's dump, whose files the list takes

 private:
  // Decodes every file of the image at path as the check found them, in the background with
  // its progress; then the opened list takes the window's place. An image that cannot be read
  // is the error box, and the list stays.
  void DecodeImageSongs(const std::string& path, const ImageCheck& check, OpenedImage opened);
  void ImageSongsDecoded(ImageSongsRun& run);

  const WindowServices& services_;
  Neighbours& neighbours_;
  MenuItem* cancelItem_ = nullptr;
  std::shared_ptr<ImageSongsRun> run_;  // what the decode works on, and for whom
  std::string shownBefore_;             // the bold line before the decode, shown again after it
  // Destroyed first: that stops the decode and waits for it, before what it uses goes.
  std::unique_ptr<BackgroundWork> work_;
};

}  // namespace imagegen::ui
