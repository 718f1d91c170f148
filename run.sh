#!/usr/bin/env bash
# Installs what the program needs, builds it in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_packages.sh g++ cmake make qt6-base-dev fonts-dejavu-core fonts-liberation2 \
  librsvg2-bin icoutils libogg-dev libvorbis-dev libvorbisidec-dev libsndfile1-dev \
  libsamplerate0-dev dpkg-dev xz-utils

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DIMAGEGEN_BUILD_UI=ON -DIMAGEGEN_BUILD_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" >/dev/null

if [ -x build/ui/imagegen ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "There is no display here, so the window cannot open."
    echo "Use the command line instead, for example, with a folder of Ogg Vorbis songs in ~/Music:"
    echo "  build/cli/imagegen-cli write -o songs.img --memory spi --size 16M --block 4K --boot empty ~/Music"
    echo "The built-in players (--preset rp_spi) need the chip's firmware: add --firmware DIR, the"
    echo "folder that holds rp_spi.img."
    echo
    exec build/cli/imagegen-cli --help
  fi
  exec build/ui/imagegen "$@"
fi
exec build/cli/imagegen-cli "${@:---help}"
