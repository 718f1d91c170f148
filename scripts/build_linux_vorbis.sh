#!/usr/bin/env bash
# Builds the libvorbis (with libvorbisenc and vorbisfile) that the Linux programs link, static,
# from Debian's source package at the version of the installed libvorbis-dev, with the recipe
# of the Windows build (scripts/codec_sources.sh): the two encode the same sound to the same
# bytes, which Debian's shared library, built with other flags and other math, does not. The
# built prefix is kept in BUILD/codecs/, named by the version, the recipe and the compiler's
# version, so that only the first configure of a build folder pays for it (well under a minute).
#
#   scripts/build_linux_vorbis.sh BUILD   prints the prefix's path as its last line
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?give the build folder}

scripts/install_packages.sh gcc dpkg-dev xz-utils libogg-dev libvorbis-dev >&2
source scripts/codec_sources.sh
vorbis=$(dpkg-query -W -f='${Version}' libvorbis-dev)
use_cached_prefix "$build" "linux-vorbis-$vorbis.$vorbis_recipe.gcc-$(gcc -dumpfullversion)"
open_private_apt "$codecs"
sources="$codecs/sources-linux"
rm -rf "$sources" "$prefix"
mkdir -p "$sources" "$prefix"
fetch libvorbis "$vorbis"
build_vorbis gcc ar "$sources/libvorbis" "$prefix" -DHAVE_ALLOCA_H
touch "$prefix/.complete"
rm -rf "$sources"
echo "$prefix"
