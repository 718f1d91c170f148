// The check behind extract's "makes the same image": the list file it wrote, planned as
// write --list plans it, against the image the files came from.
#pragma once

#include <string>
#include <vector>

#include "check/extract_names.h"
#include "check/image_check.h"

namespace imagegen {

// Reads the list file at listPath and plans its image as write --list does, then compares the
// plan with the sound image that check describes: each file's 8.3 name, first sector and size,
// the image's length and its boot area. Returns each difference as one sentence, or nothing
// when the list writes the same image. fileNames are the names the files were taken out
// under, in directory order; firmwareFolder is where extract looked for the player firmware,
// which write --list then finds as it did. A list that write --list would refuse is one
// difference, naming why.
std::vector<std::string> CompareListWithImage(const std::string& listPath,
                                              const std::vector<std::string>& fileNames,
                                              const ImageBytes& image, const ImageCheck& check,
                                              const std::string& firmwareFolder);

}  // namespace imagegen
