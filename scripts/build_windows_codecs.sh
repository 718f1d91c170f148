#!/usr/bin/env bash
# Cross-builds the sound libraries for Windows, static, from Debian's own source packages at the
# versions the Linux build uses: libogg, libvorbis (with vorbisfile and vorbisenc), Tremor
# (libvorbisidec), and for convert libsndfile with FLAC, Opus and mpg123, and libsamplerate. The sources come through a private apt setup inside the build folder
# (a deb-src entry for each archive the machine already uses); the system's apt setup is never
# changed. The built prefix is kept in BUILD/codecs/, named by the source versions and the
# compiler's, so a second run, or a build after a change of ours, costs nothing.
#
#   scripts/build_windows_codecs.sh BUILD   prints the prefix's path as its last line
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?give the build folder}
host=x86_64-w64-mingw32

scripts/install_packages.sh g++-mingw-w64-x86-64-posix make dpkg-dev xz-utils \
  libogg-dev libvorbis-dev libvorbisidec-dev libsndfile1-dev libsamplerate0-dev >&2

version_of() { dpkg-query -W -f='${Version}' "$1"; }
ogg=$(version_of libogg-dev)
vorbis=$(version_of libvorbis-dev)
tremor=$(version_of libvorbisidec-dev)
source_version_of() { dpkg-query -W -f='${source:Version}' "$1"; }
sndfile=$(source_version_of libsndfile1)
flac=$(source_version_of libflac12)
opus=$(source_version_of libopus0)
mpg123=$(source_version_of libmpg123-0)
samplerate=$(source_version_of libsamplerate0)
compiler=$($host-gcc -dumpfullversion)
source scripts/codec_sources.sh
use_cached_prefix "$build" "ogg-$ogg.vorbis-$vorbis.$vorbis_recipe.tremor-$tremor.sndfile-$sndfile.flac-$flac.opus-$opus.mpg123-$mpg123.samplerate-$samplerate.gcc-$compiler"
open_private_apt "$codecs"
sources="$codecs/sources"
rm -rf "$sources" "$prefix"
mkdir -p "$sources" "$prefix"

fetch libogg "$ogg"
fetch libvorbis "$vorbis"
fetch libvorbisidec "$tremor"
fetch libsndfile "$sndfile"
fetch flac "$flac"
fetch opus "$opus"
fetch mpg123 "$mpg123"
fetch libsamplerate "$samplerate"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
configure_and_install() {
  (cd "$sources/$1" && shift && ./configure --host=$host --prefix="$prefix" --disable-shared \
    --enable-static "$@" >&2 && make -j"$(nproc)" >&2 && make install >&2)
}
configure_and_install libogg
# libvorbis compiled as on Linux, so that both encode alike (scripts/codec_sources.sh).
build_vorbis $host-gcc $host-ar "$sources/libvorbis" "$prefix" -I"$prefix/include"
# Tremor, compiled as on Linux.
build_tremor $host-gcc $host-ar "$sources/libvorbisidec" "$prefix" -I"$prefix/include"

# convert's libraries. libsndfile finds the others in the prefix.
# FLAC: its library and headers alone (Debian's changes to its documentation's Makefile.am
# would ask for automake).
(cd "$sources/flac" && ./configure --host=$host --prefix="$prefix" --disable-shared \
  --enable-static --with-ogg="$prefix" --disable-cpplibs --disable-programs --disable-examples \
  --disable-doxygen-docs --disable-xmms-plugin --disable-oggtest >&2 &&
  make -C src/libFLAC -j"$(nproc)" install >&2 && make -C include install >&2)
configure_and_install opus --disable-doc --disable-extra-programs
# x86-64: its decoders chosen at run time by the processor, as in Debian's build, so that an MP3
# decodes to the same samples on both systems.
configure_and_install mpg123 --disable-components --enable-libmpg123 --with-cpu=x86-64
# libsamplerate and libsndfile come with CMake alone; -O2, as Debian builds them.
printf '%s\n' "include($PWD/cmake/mingw-w64-x86_64.cmake)" \
  "list(APPEND CMAKE_FIND_ROOT_PATH \"$prefix\")" >"$sources/toolchain.cmake"
cmake_install() {
  local package=$1
  shift
  (cd "$sources/$package" && CFLAGS="-O2 -I$prefix/include -DFLAC__NO_DLL" cmake -S . \
    -B imagegen-build -DCMAKE_TOOLCHAIN_FILE="$sources/toolchain.cmake" -DCMAKE_BUILD_TYPE=None \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >&2 &&
    cmake --build imagegen-build -j"$(nproc)" >&2 && cmake --install imagegen-build >&2)
}
cmake_install libsamplerate -DLIBSAMPLERATE_EXAMPLES=OFF -DLIBSAMPLERATE_INSTALL=ON
# libsndfile reads MP3 through mpg123 only where it also writes MP3 through lame, which is not
# wanted here: MPEG is switched on in its config.h by hand, its MP3 writer replaced by one that
# refuses (scripts/sound_files/mpeg_reading_only.c), and its ID3 genre names, which it takes
# from lame, left out.
sed -i 's/^#cmakedefine01 HAVE_MPEG$/#define HAVE_MPEG 1/' "$sources/libsndfile/src/config.h.cmake"
sed -i 's/^#if HAVE_MPEG$/#if HAVE_MPEG \&\& HAVE_LAME/' "$sources/libsndfile/src/id3.c"
cp scripts/sound_files/mpeg_reading_only.c "$sources/libsndfile/src/mpeg_l3_encode.c"
cmake_install libsndfile -DENABLE_MPEG=OFF -DENABLE_EXTERNAL_LIBS=ON -DBUILD_PROGRAMS=OFF \
  -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
# (The listing is taken whole first: grep -q stopping early would fail the pipe.)
symbols=$($host-nm "$prefix/lib/libsndfile.a")
grep -q ' U mpg123_open' <<<"$symbols" ||
  { echo "libsndfile was built without MP3 reading" >&2; exit 1; }

# Their licences, for the zip, and the source packages they were built from. libFLAC is under
# the Xiph licence (the GPL and LGPL texts of flac are for its programs).
built=("libogg $ogg COPYING" "libvorbis $vorbis COPYING" "libvorbisidec $tremor COPYING"
  "libsndfile $sndfile COPYING" "flac $flac COPYING.Xiph" "opus $opus COPYING"
  "mpg123 $mpg123 COPYING" "libsamplerate $samplerate COPYING")
for entry in "${built[@]}"; do
  read -r package version licence <<<"$entry"
  mkdir -p "$prefix/share/licenses/$package"
  cp "$sources/$package/$licence" "$prefix/share/licenses/$package/COPYING"
  echo "$package $version" >>"$prefix/share/licenses/sources.txt"
done
touch "$prefix/.complete"
rm -rf "$sources"
echo "$prefix"
