#!/usr/bin/env bash
# Measures convert --fit on an album of 40 minutes (ten WAVs of 4 minutes, a tone under a hiss,
# stereo 44100 Hz) against one conversion of the same album at the quality the fit chose, in
# alternated runs (target: at most 1.5 times), and checks that the step above the chosen one
# does not fit (the album converted at it, on the device with layout --list). The device is
# sized so that the fit lands between the steps, not at the top or the bottom. Both convert on
# every core (--jobs as the machine has).
#
#   bench/fit.sh [RUNS] [SIZE]                   (defaults 3, 16M)
#   BUILD_DIR=build bench/fit.sh                 (a Release build folder of one's own)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
size=${2:-16M}
source bench/audio_setup.sh
bench_build time -- imagegen-cli sound_inputs
cli=$bin/cli/imagegen-cli
inputs=$bin/bench/sound_inputs
bench_workspace fit
mkdir -p "$work/album" "$work/out" "$work/next"
"$inputs" "$work/album" 10 240 wav >/dev/null
device="--boot empty --memory nand --size $size"
echo "an album of 10 songs of 4 minutes to a $size device; $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
"$cli" convert --force --fit $device "$work/album" -o "$work/out" | grep -E '^(Quality|Fit)' |
  tee "$work/fit.txt"
quality=$(sed -n 's/^Fit: quality \([^,]*\),.*/\1/p' "$work/fit.txt")

seconds() {  # wall seconds of the command
  /usr/bin/time -f %e "$@" 2>&1 >/dev/null | tail -1
}
fit=() one=()
for ((i = 0; i < runs; i++)); do
  fit+=("$(seconds "$cli" convert --force --fit $device "$work/album" -o "$work/out")")
  one+=("$(seconds "$cli" convert --force --quality "$quality" "$work/album" -o "$work/out")")
  echo "run $((i + 1)): fit ${fit[-1]} s, quality $quality ${one[-1]} s; load $(cut -d' ' -f1-3 /proc/loadavg)"
done
python3 - "${fit[*]}" "${one[*]}" <<'PY'
import statistics, sys
fit, one = ([float(t) for t in a.split()] for a in sys.argv[1:3])
print(f"fit {statistics.median(fit):.1f} s, one conversion at the chosen quality "
      f"{statistics.median(one):.1f} s (medians): {statistics.median(f / o for f, o in zip(fit, one)):.2f}"
      " times (median of the alternated pairs; target at most 1.5)")
PY
# The step above, converted whole, on the same device.
next=$(python3 -c "print(f'{$quality + 0.5:g}')")
"$cli" convert --force --quality "$next" "$work/album" -o "$work/next" >/dev/null
{ echo "memory = nand"; echo "size = $size"; echo "boot = empty"; ls -d "$work"/next/*.ogg; } >"$work/next.list"
free=$("$cli" layout --list "$work/next.list" | sed -n 's/^freeSectors=//p')
echo "quality $next converted whole: $free free sectors (negative: it does not fit)"
