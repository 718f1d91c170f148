#!/usr/bin/env bash
# Measures verify --decode, which decodes every song of an image to its end with Tremor where
# it lies in the image, against oggdec (Debian's vorbis-tools, on libvorbis) decoding the same
# songs from their files to /dev/null in one process. Both pinned to one core with taskset;
# hyperfine, warm page cache, medians. The songs are made with our encoder: a chord under a
# hiss, stereo 44100 Hz, harder to decode than a plain tone. verify also checks the image (its
# tables, names and boot area) before it decodes: that work counts against it.
#
#   bench/decode.sh [RUNS] [SONGS] [SECONDS]      (defaults 10, 20, 30)
#   BUILD_DIR=build bench/decode.sh               (a Release build folder of one's own)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
songs=${2:-20}
seconds=${3:-30}
source bench/audio_setup.sh
bench_build vorbis-tools -- imagegen-cli audio_info
cli=$bin/cli/imagegen-cli
driver=$bin/bench/audio_info
bench_workspace decode
mkdir -p "$work/songs"
"$driver" music "$work/songs" "$songs" "$seconds"
device="--boot empty --memory nand --size 64M"
"$cli" write $device -o "$work/songs.img" "$work/songs" >/dev/null
echo "$songs songs of $seconds s, $(du -sh "$work/songs" | cut -f1); $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
# verify exits 0 only when every song decodes: the songs are sound, or the bench is wrong.
"$cli" verify "$work/songs.img" $device --decode >/dev/null
hyperfine --warmup 2 --runs "$runs" --export-json "$work/decode.json" \
  -n oggdec "taskset -c 0 oggdec -Q -R -o /dev/null $work/songs/*.ogg" \
  -n "verify --decode" "taskset -c 0 $cli verify $work/songs.img $device --decode"
python3 - "$work/decode.json" <<'PY'
import json, statistics, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
wall = {name: statistics.median(r["times"]) for name, r in runs.items()}
# On a machine shared with others' builds the wall time waits for the core; the CPU time does not.
cpu = {name: r["user"] + r["system"] for name, r in runs.items()}  # hyperfine's means
for label, times in (("wall", wall), ("CPU", cpu)):
    print(f"{label}: oggdec {times['oggdec']:.3f} s, verify --decode {times['verify --decode']:.3f} s,"
          f" speed ratio {times['oggdec'] / times['verify --decode']:.2f} (target at least 0.9)")
PY
