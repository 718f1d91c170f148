#!/usr/bin/env bash
# Measures convert: one file of a minute against oggenc (Debian's vorbis-tools) at the same
# quality and rate, each on one core; and ten files of 20 seconds on two cores against one core.
# Inputs are WAV, made by bench/sound_inputs (a tone under a hiss, stereo, 44100 Hz), so that
# decoding costs next to nothing on either side. hyperfine, warm page cache, medians.
#
#   bench/convert.sh [RUNS]      (default 5)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
source bench/audio_setup.sh
bench_build vorbis-tools -- imagegen-cli sound_inputs
cli=$bin/cli/imagegen-cli
inputs=$bin/bench/sound_inputs
bench_workspace convert
mkdir -p "$work/one" "$work/ten" "$work/out"
"$inputs" "$work/one" 1 60 wav >/dev/null
"$inputs" "$work/ten" 10 20 wav >/dev/null
hyperfine --warmup 1 --runs "$runs" --export-json "$work/one.json" \
  -n oggenc "taskset -c 0 oggenc -Q -q 3 -o $work/out/oggenc.ogg $work/one/input000.wav" \
  -n convert "taskset -c 0 $cli convert --force --jobs 1 --quality 3 $work/one -o $work/out"
hyperfine --warmup 1 --runs "$runs" --export-json "$work/ten.json" \
  -n one-core "$cli convert --force --jobs 1 $work/ten -o $work/out >/dev/null" \
  -n two-cores "$cli convert --force --jobs 2 $work/ten -o $work/out >/dev/null"
python3 - "$work/one.json" "$work/ten.json" <<'PY'
import json, statistics, sys
def medians(path):
    return {r["command"]: statistics.median(r["times"]) for r in json.load(open(path))["results"]}
one, ten = medians(sys.argv[1]), medians(sys.argv[2])
print(f"one file: convert's speed / oggenc's: {one['oggenc'] / one['convert']:.2f} (target at least 0.9)")
print(f"ten files: two cores' rate / one core's: {ten['one-core'] / ten['two-cores']:.2f} (target at least 1.8)")
PY
