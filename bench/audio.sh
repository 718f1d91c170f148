#!/usr/bin/env bash
# Measures info on 1,000 Ogg Vorbis songs against the floor of its work: vorbisfile alone
# opening each file and finding its length (its headers and its last page), which info does
# too, besides telling the file's kind and checking that the stream ends whole. hyperfine,
# warm page cache, medians.
#
#   bench/audio.sh [RUNS]      (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
source bench/audio_setup.sh
bench_build -- imagegen-cli audio_info
cli=$bin/cli/imagegen-cli
driver=$bin/bench/audio_info
bench_workspace audio
mkdir -p "$work/songs"
"$driver" make "$work/songs" 1000
echo "1,000 songs, $(du -sh "$work/songs" | cut -f1)"
hyperfine --warmup 2 --runs "$runs" --export-json "$work/info.json" \
  -n floor "$driver floor $work/songs/*.ogg" \
  -n info "$cli info $work/songs >/dev/null"
python3 - "$work/info.json" <<'PY'
import json, statistics, sys
results = {r["command"]: statistics.median(r["times"]) for r in json.load(open(sys.argv[1]))["results"]}
print(f"info / floor: {results['info'] / results['floor']:.2f} (target at most 1.3)")
PY
