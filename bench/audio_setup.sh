# Sourced by the audio benchmarks (audio.sh, decode.sh, convert.sh, fit.sh): what they all need
# before they measure.
#   bench_build [PACKAGE...] -- TARGET...
#       installs the sound libraries' packages, hyperfine and the PACKAGEs; configures the build
#       folder BUILD_DIR (default build-bench) in Release when it has no configuration yet (a
#       folder of one's own is used as it is configured); builds the TARGETs; sets bin to the
#       build folder's absolute path.
#   bench_workspace NAME
#       sets work to a new temporary folder, removed when the script ends.

bench_build() {
  local packages=() targets=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do packages+=("$1"); shift; done
  shift
  targets=("$@")
  local build=${BUILD_DIR:-build-bench}
  scripts/install_packages.sh hyperfine cmake g++ make libvorbis-dev libogg-dev \
    libvorbisidec-dev libsndfile1-dev libsamplerate0-dev "${packages[@]}"
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DIMAGEGEN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null
  bin=$(cd "$build" && pwd)
}

bench_workspace() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/imagegen-$1-bench.XXXXXX")
  trap 'rm -rf "$work"' EXIT
}
