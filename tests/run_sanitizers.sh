#!/usr/bin/env bash
# Builds the core, the command line and their tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan, and runs the tests through ctest. Any finding
# fails the run. Needs clang (with libclang-rt-14-dev) or g++.
set -euo pipefail
cd "$(dirname "$0")/.."

compiler=clang++
command -v "$compiler" >/dev/null || compiler=g++
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g -O1"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DIMAGEGEN_BUILD_UI=OFF \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build build-asan -j"$(nproc)"

export ASAN_OPTIONS="abort_on_error=0:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0"
cd build-asan
ctest --output-on-failure -j"$(nproc)"
