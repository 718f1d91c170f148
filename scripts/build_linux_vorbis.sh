#!/usr/bin/env bash
# Builds the libvorbis (with libvorbisenc and vorbisfile) and the Tremor that the Linux programs
# link, static, from Debian's source packages at the versions of the installed libvorbis-dev and
# libvorbisidec-dev, with the recipe of the Windows build (scripts/codec_sources.sh): the two
# encode the same sound to the same bytes, which Debian's shared library, built with other flags
# and other math, does not; and Tremor decodes faster than Debian's build of it. The
# built prefix is kept in BUILD/codecs/, named by the version, the recipe and the compiler's
# version, so that only the first configure of a build folder pays for it (well under a minute).
#
#   scripts/build_linux_vorbis.sh BUILD   prints the prefix's path as its last line
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?give the build folder}

scripts/install_packages.sh gcc dpkg-dev xz-utils libogg-dev libvorbis-dev \
  libvorbisidec-dev >&2
source scripts/codec_sources.sh
vorbis=$(dpkg-query -W -f='${Version}' libvorbis-dev)
tremor=$(dpkg-query -W -f='${Version}' libvorbisidec-dev)
use_cached_prefix "$build" "linux-vorbis-$vorbis.tremor-$tremor.$vorbis_recipe.gcc-$(gcc -dumpfullversion)"
open_private_apt "$codecs"
sources="$codecs/sources-linux"
rm -rf "$sources" "$prefix"
mkdir -p "$sources" "$prefix"
fetch libvorbis "$vorbis"
build_vorbis gcc ar "$sources/libvorbis" "$prefix" -DHAVE_ALLOCA_H
fetch libvorbisidec "$tremor"
build_tremor gcc ar "$sources/libvorbisidec" "$prefix"
touch "$prefix/.complete"
rm -rf "$sources"
echo "$prefix"
