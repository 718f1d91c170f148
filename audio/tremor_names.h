// Tremor and libvorbis define functions of the same names. The build gives Tremor's the prefix
// tremor_ in a copy of its library (cmake/rename_symbols.cmake); these names let the code that
// includes Tremor's headers call them.
#pragma once

#define vorbis_block_clear tremor_vorbis_block_clear
#define vorbis_block_init tremor_vorbis_block_init
#define vorbis_comment_clear tremor_vorbis_comment_clear
#define vorbis_comment_init tremor_vorbis_comment_init
#define vorbis_dsp_clear tremor_vorbis_dsp_clear
#define vorbis_info_clear tremor_vorbis_info_clear
#define vorbis_info_init tremor_vorbis_info_init
#define vorbis_synthesis tremor_vorbis_synthesis
#define vorbis_synthesis_blockin tremor_vorbis_synthesis_blockin
#define vorbis_synthesis_headerin tremor_vorbis_synthesis_headerin
#define vorbis_synthesis_init tremor_vorbis_synthesis_init
#define vorbis_synthesis_pcmout tremor_vorbis_synthesis_pcmout
#define vorbis_synthesis_read tremor_vorbis_synthesis_read
