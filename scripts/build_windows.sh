#!/usr/bin/env bash
# Cross-builds both programs for 64-bit Windows with Debian's MinGW-w64 into build-windows/: the
# window (imagegen.exe, on the Win32 API) and the command line (imagegen-cli.exe), each static,
# with the icon and the version as resources. Packs dist/imagegen-VERSION-windows-x86_64.zip: the
# two programs (no DLLs needed), a short README and the licences beside them; never the player
# firmware. Beside the zip, the installer dist/imagegen-VERSION-windows-x86_64-setup.exe, made
# from the same files with packaging/windows/installer.nsi. With --tests it
# also builds the tests (the core's, the window's, the layout display's and the Win32
# platform's), which tests/run_windows_tests.sh runs.
set -euo pipefail
cd "$(dirname "$0")/.."

tests=OFF
[ "${1:-}" = "--tests" ] && tests=ON
packages=(g++-mingw-w64-x86-64-posix cmake make librsvg2-bin icoutils nsis)
# wine is found when the build is configured, to run the tests: it must be there first.
[ "$tests" = ON ] && packages+=(googletest wine wine64)
scripts/install_packages.sh "${packages[@]}"

build=build-windows
# The sound libraries, cross-built once and kept in the build folder.
codecs=$(scripts/build_windows_codecs.sh "$build" | tail -n 1)
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DIMAGEGEN_BUILD_UI=ON -DIMAGEGEN_UI_PLATFORM=win32 \
  -DIMAGEGEN_BUILD_TESTS="$tests" -DIMAGEGEN_CODEC_PREFIX="$codecs" -DIMAGEGEN_PLAYER_FIRMWARE= >/dev/null
targets=(imagegen-cli imagegen)
[ "$tests" = ON ] && targets+=(core_tests window_tests display_tests win32_platform_tests)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

version=$(sed -n 's/^project(ImageGenerator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
name="imagegen-$version-windows-x86_64"
stage="$build/package/$name"
rm -rf "$build/package"
mkdir -p "$stage" dist
x86_64-w64-mingw32-strip -o "$stage/imagegen-cli.exe" "$build/cli/imagegen-cli.exe"
x86_64-w64-mingw32-strip -o "$stage/imagegen.exe" "$build/ui/imagegen.exe"

# Both programs as packed: the icon, the version and the manifest as resources, no DLL beyond
# Windows' own, and the window without a console.
CheckProgram() {
  local program=$1 subsystem=$2 kind resources headers foreign manifest setting
  resources=$(wrestool -l "$program")
  for kind in group_icon icon version; do
    grep -q "\[type=$kind " <<<"$resources" ||
      { echo "$program has no $kind resource" >&2; exit 1; }
  done
  # Manifest 1, which Windows reads at the start: what it asks for, each as Windows spells it.
  manifest=$(wrestool -x --raw --type=24 --name=1 "$program")
  for setting in 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' \
    '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2' \
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true<' \
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8<'; do
    grep -qF "$setting" <<<"$manifest" ||
      { echo "$program's manifest lacks $setting" >&2; exit 1; }
  done
  headers=$(x86_64-w64-mingw32-objdump -p "$program")
  foreign=$(sed -n 's/^\tDLL Name: //p' <<<"$headers" |
    grep -viE '^(kernel32|user32|gdi32|comctl32|comdlg32|shell32|shlwapi|advapi32|ole32|msvcrt)\.dll$' || true)
  [ -z "$foreign" ] || { echo "$program needs DLLs beside it: $foreign" >&2; exit 1; }
  grep -q "^Subsystem.*($subsystem)" <<<"$headers" ||
    { echo "$program is not a $subsystem program" >&2; exit 1; }
}
CheckProgram "$stage/imagegen-cli.exe" "Windows CUI"
CheckProgram "$stage/imagegen.exe" "Windows GUI"
# The chip's player firmware is not ours to ship: the zip holds none (the user puts it beside
# the programs), and the programs were built without it.
if find "$stage" -iname 'rp_*' | grep -q .; then
  echo "the zip would hold player firmware" >&2
  exit 1
fi
# Windows line ends, so that Notepad shows the README and the licences as they are meant. The
# licences lie beside the programs, where a user who got them looks first.
sed 's/$/\r/' scripts/windows_readme.txt >"$stage/README.txt"
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
for library in libogg libvorbis libvorbisidec libsndfile flac opus mpg123 libsamplerate; do
  sed 's/$/\r/' "$codecs/share/licenses/$library/COPYING" >"$stage/LICENSE-$library.txt"
done
# What the LGPL asks of a program that holds libsndfile and mpg123: where their sources are and
# how to link the program again with changed ones.
{
  cat scripts/sound_files/relinking.txt
  sed 's/^/  /' "$codecs/share/licenses/sources.txt"
} | sed 's/$/\r/' >"$stage/SOURCES-and-relinking.txt"
rm -f "dist/$name.zip"
(cd "$build/package" && cmake -E tar cf "../../dist/$name.zip" --format=zip "$name")
echo "Packed dist/$name.zip"

# The installer, from the same files: the uninstaller deletes each of them by name.
lists="$build/package/installer"
mkdir -p "$lists"
(cd "$stage" && find . -type f | sed 's|^\./||' | sort) >"$lists/files.txt"
grep -q / "$lists/files.txt" && { echo "the installer takes no subfolders" >&2; exit 1; }
sed 's|.*|  File "'"$PWD/$stage"'/&"|' "$lists/files.txt" >"$lists/installed_files.nsh"
sed 's|.*|  Delete "$INSTDIR\\&"|' "$lists/files.txt" >"$lists/removed_files.nsh"
# The licence page wraps its text itself: each paragraph of LICENSE as one line.
awk 'BEGIN { RS = ""; ORS = "\r\n\r\n" } { gsub(/\n/, " "); print }' LICENSE >"$lists/license_page.txt"
setup="dist/$name-setup.exe"
rm -f "$setup"
numbers=$(IFS=.; read -ra parts <<<"$version.0.0.0"; echo "${parts[*]:0:4}")  # 0.52.0.0
makensis -V2 -DVERSION="$version" -DVERSION_NUMBERS="$numbers" -DSTAGE="$PWD/$stage" -DLISTS="$PWD/$lists" \
  -DICON="$PWD/$build/icons/imagegen.ico" \
  -DOUTFILE="$PWD/$setup" packaging/windows/installer.nsi
echo "Made $setup"
