// Every song of a list of files decoded to its end where it lies, one after another, as the
// player will read them: what verify --decode prints and what the window marks after opening an
// image.
#pragma once

#include <vector>

#include "audio/decode_check.h"
#include "model/byte_source.h"
#include "model/progress_sink.h"

namespace imagegen::audio {

// The files' decode checks, in order. progress hears each file's number (decoding) and the
// bytes read of all the files; once it asks to stop, the work ends soon and gives the checks of
// the files decoded whole before. Throws FileError when a file cannot be read.
std::vector<DecodeCheck> DecodeSongList(const ByteSourceList& files, ProgressSink& progress);

}  // namespace imagegen::audio
