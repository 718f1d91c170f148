#!/usr/bin/env bash
# Runs the Windows build's tests (scripts/build_windows.sh --tests) under wine, in a wine prefix
# of its own inside build-windows, and says how many ran and how many were skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/wine_environment.sh

cd build-windows
rm -f windows_core_tests_*.xml
status=0
timeout 900 ctest -j"$(nproc)" --output-on-failure || status=$?
StopWine

if ls windows_core_tests_*.xml >/dev/null 2>&1; then
  ran=$(cat windows_core_tests_*.xml | grep -c '<testcase ' || true)
  skipped=$(cat windows_core_tests_*.xml | grep -c '<skipped' || true)
  echo "Windows tests under wine: $ran ran, $skipped of them skipped:"
  cat windows_core_tests_*.xml | grep -o '<skipped message="[^"]*"' |
    sed 's/<skipped message="/  /; s/"$//; s/&apos;/'"'"'/g' | sort | uniq -c || true
  echo "  and, not built for Windows: fault_disk_full, fault_input and fat_readers (see tests/CMakeLists.txt)"
fi
exit "$status"
