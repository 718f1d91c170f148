#!/usr/bin/env bash
# Measures convert on a song of an hour (a WAV of 60 minutes, a tone under a hiss, stereo
# 44100 Hz, made by bench/sound_inputs so that decoding costs next to nothing on either side):
#   - peak memory (the largest resident set, /usr/bin/time -v) with --jobs 1 on the one song,
#     and with --jobs 2 on two of them (target: at most 64 MiB, and 64 MiB more per job);
#   - speed against oggenc (Debian's vorbis-tools) at the same quality, each on one core,
#     in alternated runs so that the shared machine's load falls on both alike (target: at
#     least 0.9 times oggenc's speed);
# and ten files of 20 seconds on two cores against one core (hyperfine, medians).
#
#   bench/convert.sh [RUNS] [MINUTES]      (defaults 3 and 60)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-3}
minutes=${2:-60}
source bench/audio_setup.sh
bench_build vorbis-tools time -- imagegen-cli sound_inputs
cli=$bin/cli/imagegen-cli
inputs=$bin/bench/sound_inputs
bench_workspace convert
mkdir -p "$work/long" "$work/two" "$work/ten" "$work/out"
"$inputs" "$work/long" 1 $((minutes * 60)) wav >/dev/null
ln "$work/long/input000.wav" "$work/two/a.wav"
ln "$work/long/input000.wav" "$work/two/b.wav"
"$inputs" "$work/ten" 10 20 wav >/dev/null
echo "a WAV of $minutes minutes, $(du -m "$work/long/input000.wav" | cut -f1) MB; $(nproc) cores," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"

peak_mib() {  # the largest resident set of the command, in MiB
  /usr/bin/time -v "$@" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p' |
    awk '{printf "%.1f", $1 / 1024}'
}
echo "peak memory, --jobs 1, one song: $(peak_mib "$cli" convert --force --jobs 1 --quality 3 \
  "$work/long" -o "$work/out") MiB (target at most 64)"
echo "peak memory, --jobs 2, two songs: $(peak_mib "$cli" convert --force --jobs 2 --quality 3 \
  "$work/two" -o "$work/out") MiB (target at most 128)"

seconds() {  # wall seconds and CPU seconds (user + system) of the command, "WALL CPU"
  /usr/bin/time -f '%e %U %S' "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%s %.2f\n", $1, $2 + $3}'
}
ogg=() ours=() oggcpu=() ourscpu=()
for ((i = 0; i < runs; i++)); do
  read -r wall cpu < <(seconds taskset -c 0 oggenc -Q -q 3 -o "$work/out/oggenc.ogg" "$work/long/input000.wav")
  ogg+=("$wall") oggcpu+=("$cpu")
  read -r wall cpu < <(seconds taskset -c 0 "$cli" convert --force --jobs 1 --quality 3 "$work/long" -o "$work/out")
  ours+=("$wall") ourscpu+=("$cpu")
  echo "run $((i + 1)): oggenc ${ogg[-1]} s (CPU ${oggcpu[-1]} s), convert ${ours[-1]} s (CPU ${ourscpu[-1]} s);" \
    "load $(cut -d' ' -f1-3 /proc/loadavg)"
done
# On a shared machine the wall times carry the others' load; the CPU times are the work's own.
python3 - "${ogg[*]}" "${ours[*]}" "${oggcpu[*]}" "${ourscpu[*]}" <<'PY'
import statistics, sys
ogg, ours, oggcpu, ourscpu = ([float(t) for t in a.split()] for a in sys.argv[1:5])
ratio = lambda a, b: statistics.median(x / y for x, y in zip(a, b))
print(f"one song: oggenc {statistics.median(ogg):.1f} s, convert {statistics.median(ours):.1f} s"
      f" (medians); convert's speed / oggenc's: {ratio(ogg, ours):.2f} by wall time,"
      f" {ratio(oggcpu, ourscpu):.2f} by CPU time (medians of the alternated pairs; target at least 0.9)")
PY
hyperfine --warmup 1 --runs "$runs" --export-json "$work/ten.json" \
  -n one-core "$cli convert --force --jobs 1 $work/ten -o $work/out >/dev/null" \
  -n two-cores "$cli convert --force --jobs 2 $work/ten -o $work/out >/dev/null"
python3 - "$work/ten.json" <<'PY'
import json, statistics, sys
ten = {r["command"]: statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"]}
print(f"ten files: two cores' rate / one core's: {ten['one-core'] / ten['two-cores']:.2f} (target at least 1.8)")
PY
