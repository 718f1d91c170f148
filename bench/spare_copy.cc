// Makes the spare-area copy of an existing image, as "Write Image File" does after the image,
// so that the copy alone can be timed against a plain file copy.
//
//   spare_copy IMAGE     writes IMAGE_with_spare.img
#include <cstdio>
#include <memory>

#include "model/errors.h"
#include "model/hooks.h"
#include "output/image_tables.h"
#include "output/spare_image.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: spare_copy IMAGE\n");
    return 2;
  }
  const auto tables = std::make_unique<imagegen::ImageTables>();
  imagegen::Hooks hooks;  // no progress display
  try {
    imagegen::WriteSpareImage(argv[1], *tables, hooks);
  } catch (const imagegen::FileError& e) {
    std::fprintf(stderr, "error: %s\n", e.what());
    return 1;
  }
  return 0;
}
