// The copy of the image with 16 spare bytes of 0xFF after every 512-byte sector, as NAND
// programmers take it.
#pragma once

#include <string>

#include "model/hooks.h"
#include "output/image_tables.h"

namespace imagegen {

constexpr size_t kSpareBytes = 16;

inline std::string SparePath(const std::string& imagePath) { return imagePath + "_with_spare.img"; }

// Writes the spare-area copy of the finished image beside it, under a temporary name until it
// is complete. Throws FileError; an image that ends inside a sector fails with "Read beyond end
// of file". A failure leaves no spare copy of this write.
void WriteSpareImage(const std::string& imagePath, ImageTables& tables, Hooks& hooks);

}  // namespace imagegen
