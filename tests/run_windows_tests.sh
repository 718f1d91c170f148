#!/usr/bin/env bash
# Runs the Windows build's tests (scripts/build_windows.sh --tests) under wine, in a wine prefix
# of its own inside build-windows and on an X display of its own for the window's tests, and
# says how many ran and how many were skipped, for each test program; then installs, starts and
# uninstalls the installer (tests/windows_installer_test.sh). The display and the wine server are
# stopped at the end, whatever happened.
set -euo pipefail
cd "$(dirname "$0")/.."

# The display first: the wine server's desktop takes the display it starts with, and windows
# cannot be made on a desktop without one.
source tests/windows_display.sh
# Room for the window at 144 DPI (1269 x 741 inside its frame), which Windows keeps within the
# screen.
export DISPLAY_SCREEN=1920x1200x24
StartDisplay
trap 'StopDisplay' EXIT
source tests/wine_environment.sh
trap 'StopWine; StopDisplay' EXIT

cd build-windows
rm -f windows_*.xml
status=0
timeout 900 ctest -j"$(nproc)" --timeout 600 --output-on-failure || status=$?

shopt -s nullglob
results=(windows_*.xml)
if [ "${#results[@]}" -gt 0 ]; then
  ran=$(cat "${results[@]}" | grep -c '<testcase ' || true)
  skipped=$(cat "${results[@]}" | grep -c '<skipped' || true)
  echo "Windows tests under wine: $ran ran, $skipped of them skipped:"
  # The core's tests run in shards (windows_core_tests_0.xml, ...): one program.
  for program in $(printf '%s\n' "${results[@]}" | sed 's/^windows_//; s/\(_[0-9]*\)\?\.xml$//' |
    sort -u); do
    files=(windows_"$program"*.xml)
    echo "  $program.exe: $(cat "${files[@]}" | grep -c '<testcase ' || true) ran," \
      "$(cat "${files[@]}" | grep -c '<skipped' || true) skipped"
  done
  cat "${results[@]}" | grep -o '<skipped message="[^"]*"' |
    sed 's/<skipped message="/  skipped: /; s/"$//; s/&#x0A;/: /g; s/&apos;/'"'"'/g' | sort | uniq -c || true
  echo "  and, not built for Windows: the *_posix tests and fat_readers (see tests/CMakeLists.txt)"
fi
# The installer, in the same prefix and on the same display: install, start, uninstall.
(cd .. && tests/windows_installer_test.sh) || status=1

expected=(core_tests window_tests display_tests win32_platform_tests)
for program in "${expected[@]}"; do
  ls windows_"$program"*.xml >/dev/null 2>&1 || { echo "no results from $program.exe" >&2; status=1; }
done
exit "$status"
