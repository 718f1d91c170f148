#!/usr/bin/env bash
# Measures convert --fit on an album of 40 minutes (ten WAVs of 4 minutes, a tone under a hiss,
# stereo 44100 Hz) against one conversion of the same album at the quality the fit chose. The
# device is sized so that the fit lands between the steps, not at the top or the bottom: a fit
# that tries one step only would flatter it. Both convert on every core (--jobs as the machine
# has); hyperfine, medians.
#
#   bench/fit.sh [RUNS] [SIZE]                   (defaults 3, 16M)
#   BUILD_DIR=build bench/fit.sh                 (a Release build folder of one's own)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
size=${2:-16M}
source bench/audio_setup.sh
bench_build -- imagegen-cli sound_inputs
cli=$bin/cli/imagegen-cli
inputs=$bin/bench/sound_inputs
bench_workspace fit
mkdir -p "$work/album" "$work/out"
"$inputs" "$work/album" 10 240 wav >/dev/null
device="--boot empty --memory nand --size $size"
echo "an album of 10 songs of 4 minutes to a $size device; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$cli" convert --force --fit $device "$work/album" -o "$work/out" | grep -E '^(Quality|Fit)'
quality=$("$cli" convert --force --fit $device "$work/album" -o "$work/out" |
  sed -n 's/^Fit: quality \([^,]*\),.*/\1/p')
hyperfine --warmup 0 --runs "$runs" --export-json "$work/fit.json" \
  -n fit "$cli convert --force --fit $device $work/album -o $work/out" \
  -n "quality $quality" "$cli convert --force --quality $quality $work/album -o $work/out"
python3 - "$work/fit.json" <<'PY'
import json, statistics, sys
wall = [statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"]]
print(f"fit {wall[0]:.2f} s, one conversion at the chosen quality {wall[1]:.2f} s: "
      f"{wall[0] / wall[1]:.2f} times (target at most 3)")
PY
