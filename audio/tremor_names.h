// Tremor and libvorbis define functions of the same names. The build gives Tremor's the prefix
// tremor_ in a copy of its library (cmake/rename_symbols.cmake); these names let the code that
// includes Tremor's headers call them.
#pragma once

#define ov_clear tremor_ov_clear
#define ov_info tremor_ov_info
#define ov_open_callbacks tremor_ov_open_callbacks
#define ov_pcm_tell tremor_ov_pcm_tell
#define ov_read tremor_ov_read
