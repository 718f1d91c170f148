#!/usr/bin/env bash
# Cross-builds the command line for 64-bit Windows with Debian's MinGW-w64 into build-windows/
# and packs dist/imagegen-VERSION-windows-x86_64.zip: imagegen-cli.exe (no DLLs needed) and a
# short README. With --tests it also builds the tests, which tests/run_windows_tests.sh runs.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON
packages=(g++-mingw-w64-x86-64-posix cmake make librsvg2-bin icoutils)
# wine is found when the build is configured, to run the tests: it must be there first.
[ "$tests" = ON ] && packages+=(googletest wine wine64)
scripts/install_packages.sh "${packages[@]}"

build=build-windows
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DIMAGEGEN_BUILD_UI=OFF -DIMAGEGEN_BUILD_TESTS="$tests" >/dev/null
targets=(imagegen-cli)
[ "$tests" = ON ] && targets+=(core_tests)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

version=$(sed -n 's/^project(ImageGenerator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="imagegen-$version-windows-x86_64"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage" dist
x86_64-w64-mingw32-strip -o "$stage/imagegen-cli.exe" "$build/cli/imagegen-cli.exe"
# Windows line ends, so that Notepad shows the README as it is meant.
sed 's/$/\r/' scripts/windows_readme.txt >"$stage/README.txt"
rm -f "dist/$name.zip"
(cd "$build/package" && cmake -E tar cf "../../dist/$name.zip" --format=zip "$name")
echo "Packed dist/$name.zip"
