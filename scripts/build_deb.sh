#!/usr/bin/env bash
# Makes the Debian package of this checkout, build-deb/packages/imagegen_VERSION_ARCH.deb, and
# checks it. Installs the Debian packages the build needs first (as root, or through sudo); the
# package itself is not installed.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install_packages.sh g++ cmake make qt6-base-dev librsvg2-bin icoutils dpkg-dev file lintian \
  libogg-dev libvorbis-dev libvorbisidec-dev libsndfile1-dev libsamplerate0-dev xz-utils

cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DIMAGEGEN_BUILD_UI=ON -DIMAGEGEN_BUILD_TESTS=OFF \
  >/dev/null
cmake --build build-deb -j"$(nproc)" >/dev/null
scripts/check_deb.sh build-deb
