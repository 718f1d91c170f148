#!/usr/bin/env bash
# Cross-builds the Ogg Vorbis libraries for Windows, static, from Debian's own source packages
# at the versions the Linux build uses: libogg, libvorbis (with vorbisfile and vorbisenc) and
# Tremor (libvorbisidec). The sources come through a private apt setup inside the build folder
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
  libogg-dev libvorbis-dev libvorbisidec-dev >&2

version_of() { dpkg-query -W -f='${Version}' "$1"; }
ogg=$(version_of libogg-dev)
vorbis=$(version_of libvorbis-dev)
tremor=$(version_of libvorbisidec-dev)
compiler=$($host-gcc -dumpfullversion)
vorbis_recipe=$(grep -m1 '^vorbis_recipe=' scripts/codec_sources.sh | cut -d= -f2)
key=$(echo "ogg-$ogg.vorbis-$vorbis.$vorbis_recipe.tremor-$tremor.gcc-$compiler" |
  tr -c 'A-Za-z0-9.+\n-' '_')
codecs=$(mkdir -p "$build/codecs" && cd "$build/codecs" && pwd)
prefix="$codecs/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

source scripts/codec_sources.sh
open_private_apt "$codecs"
sources="$codecs/sources"
rm -rf "$sources" "$prefix"
mkdir -p "$sources" "$prefix"

fetch libogg "$ogg"
fetch libvorbis "$vorbis"
fetch libvorbisidec "$tremor"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
configure_and_install() {
  (cd "$sources/$1" && shift && ./configure --host=$host --prefix="$prefix" --disable-shared \
    --enable-static "$@" >&2 && make -j"$(nproc)" >&2 && make install >&2)
}
configure_and_install libogg
# libvorbis compiled as on Linux, so that both encode alike (scripts/codec_sources.sh).
build_vorbis $host-gcc $host-ar "$sources/libvorbis" "$prefix" -I"$prefix/include"

# Tremor: its library sources as its Makefile.am lists them, without autotools.
tremor_sources=(mdct.c block.c window.c synthesis.c info.c floor1.c floor0.c vorbisfile.c
  res012.c mapping0.c registry.c codebook.c sharedbook.c)
mkdir -p "$sources/tremor-build" "$prefix/include/tremor"
for source in "${tremor_sources[@]}"; do
  $host-gcc -O2 -DNDEBUG -I"$sources/libvorbisidec" -I"$prefix/include" \
    -c "$sources/libvorbisidec/$source" -o "$sources/tremor-build/${source%.c}.o"
done
$host-ar rcs "$prefix/lib/libvorbisidec.a" "$sources/tremor-build"/*.o
cp "$sources/libvorbisidec"/{ivorbiscodec.h,ivorbisfile.h,config_types.h} "$prefix/include/tremor/"

# Their licences, for the zip.
for package in libogg libvorbis libvorbisidec; do
  mkdir -p "$prefix/share/licenses/$package"
  cp "$sources/$package/COPYING" "$prefix/share/licenses/$package/COPYING"
done
touch "$prefix/.complete"
rm -rf "$sources"
echo "$prefix"
