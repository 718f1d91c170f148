// The files of a checked image as a list of sources read where their sectors lie, as the player
// reads them: what the songs of an image are decoded from.
#pragma once

#include <memory>
#include <string>

#include "check/image_check.h"
#include "check/image_check_files.h"
#include "check/image_dump.h"
#include "model/byte_source.h"

namespace imagegen {

class ImageFileSources : public ByteSourceList {
 public:
  // Opens the image at path (a plain image or a dump, as check read it); check must outlive it.
  ImageFileSources(const std::string& path, const ImageCheck& check);

  int count() const override { return int(check_.files.size()); }
  int64_t size(int k) const override { return check_.files[size_t(k)].size; }
  // "IMAGE (SHORTNAME)".
  std::string name(int k) const override;
  std::unique_ptr<ByteSource> Open(int k) const override;

 private:
  std::string path_;
  const ImageCheck& check_;
  FileBytes file_;
  ImageFileView view_;
};

}  // namespace imagegen
