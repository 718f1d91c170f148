#!/usr/bin/env bash
# Installs what the build and the tests need, builds everything, runs every test and checks the
# Debian package made from the build (without installing it); then cross-builds for Windows,
# runs the tests there under wine and compares the bytes both builds write.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install_packages.sh g++ cmake make libgtest-dev libgmock-dev qt6-base-dev p7zip-full mtools \
  fonts-dejavu-core fonts-liberation2 clang libclang-rt-14-dev locales \
  librsvg2-bin icoutils dpkg-dev file lintian libogg-dev libvorbis-dev libvorbisidec-dev \
  libsndfile1-dev libsamplerate0-dev xz-utils flashrom

# A locale with a decimal comma, for the tests of the locale's decimal separator.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DIMAGEGEN_BUILD_UI=ON -DIMAGEGEN_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"

cd ..
scripts/check_deb.sh build

# The core and the command line once more, under AddressSanitizer and UndefinedBehaviorSanitizer.
tests/run_sanitizers.sh

# Windows: both programs cross-built, the tests of the core, the window, the layout display and
# the Win32 platform run under wine on a display of their own, and the zip's imagegen-cli.exe
# writing the same bytes as the Linux build.
scripts/build_windows.sh --tests
tests/run_windows_tests.sh
tests/same_bytes.sh build/cli/imagegen-cli dist/imagegen-*-windows-x86_64.zip
