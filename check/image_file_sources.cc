/*
 * Serves the files of a checked image as byte sources, all read through one view of the image
 * opened at construction.
 */
#include "check/image_file_sources.h"

#include "check/file_in_image.h"

namespace imagegen {

// view_ is built over file_, so file_ must stay declared before it.
ImageFileSources::ImageFileSources(const std::string& path, const ImageCheck& check)
    : path_(path),
      check_(check),
      file_(path),
      view_(file_, check.spareDump ? ImageForm::spareDump : ImageForm::plain) {}

std::string ImageFileSources::name(int k) const {
  return path_ + " (" + check_.files[size_t(k)].shortName + ")";
}

std::unique_ptr<ByteSource> ImageFileSources::Open(int k) const {
  return std::make_unique<FileInImage>(view_.image(), check_.files[size_t(k)]);
}

}  // namespace imagegen
