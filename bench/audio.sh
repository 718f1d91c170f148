#!/usr/bin/env bash
# Measures info over 200 MB of Ogg Vorbis songs, made by oggenc from sox's noise and tones,
# against libogg's own page walk over the same files (audio_info walk: ogg_sync_pageout over
# every byte and nothing else), which is the floor of info's page check; and against the
# floor of what info did before it read every page (vorbisfile's headers and last page).
# hyperfine, warm page cache, the commands alternated in rounds, medians.
#
#   bench/audio.sh [RUNS]      (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
source bench/audio_setup.sh
bench_build sox vorbis-tools -- imagegen-cli audio_info
cli=$bin/cli/imagegen-cli
driver=$bin/bench/audio_info
bench_workspace audio
source bench/ogg_songs.sh
make_ogg_songs "$work/songs" 200
echo "$(ls "$work/songs" | wc -l) songs, $(du -sh "$work/songs" | cut -f1); load $(cut -d' ' -f1-3 /proc/loadavg)"
cat "$work"/songs/* >/dev/null  # into the page cache
songs=("$work"/songs/*.ogg)  # hyperfine runs the commands without a shell
rounds=4
per_round=$(((runs + rounds - 1) / rounds))
for ((r = 0; r < rounds; r++)); do
  walk=(-n walk "$driver walk ${songs[*]}")
  info=(-n info "$cli info $work/songs")
  if ((r % 2 == 0)); then order=("${walk[@]}" "${info[@]}"); else order=("${info[@]}" "${walk[@]}"); fi
  hyperfine -N --style basic --warmup 1 --runs "$per_round" --export-json "$work/round$r.json" \
    "${order[@]}" >/dev/null
done
python3 - "$work" "$rounds" <<'PY'
import json, statistics, sys
times = {}
for r in range(int(sys.argv[2])):
    for result in json.load(open(f"{sys.argv[1]}/round{r}.json"))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
walk, info = (statistics.median(times[name]) for name in ("walk", "info"))
print(f"page walk {walk * 1000:.1f} ms, info {info * 1000:.1f} ms ({len(times['info'])} runs each)")
print(f"info's speed / the page walk's: {walk / info:.2f} (target at least 0.8)")
PY
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
