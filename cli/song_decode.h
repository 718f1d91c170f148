// The songs of a checked image decoded to their ends where they lie in it, as the player will
// read them: verify --decode.
#pragma once

#include <string>

#include "check/image_check.h"
#include "cli/terminal_progress.h"

namespace imagegen::cli {

// Decodes every file of the sound image at imagePath (a plain image or a dump, as check read
// it); prints a line for each that does not play to its end, and the playing time. Returns the
// number of files that do not.
int DecodeImageSongs(const std::string& imagePath, const ImageCheck& check,
                     TerminalProgress& terminal);

}  // namespace imagegen::cli
