#!/usr/bin/env bash
# Measures imagegen-cli burn (the image checked, the chip found, written in one run, read back
# and compared) against `flashrom -w` of the same image padded to the chip (which probes, writes
# and verifies), on flashrom's emulated 16 MiB W25Q128FV, the chip's content starting erased for
# both. The two are run alternated, side by side, so that the load of a shared machine falls on
# both alike; medians of the wall time.
#
#   bench/burn.sh [RUNS]                 (default 5)
#   BUILD_DIR=build bench/burn.sh        (a Release build folder of one's own)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
cli=${BUILD_DIR:-build}/cli/imagegen-cli
flashrom=$(command -v flashrom || echo /usr/sbin/flashrom)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# An image that fills most of the 16 MBytes device: twelve files of 1 MiB of noise.
mkdir "$work/files"
for i in $(seq -w 1 12); do head -c 1048576 /dev/urandom >"$work/files/song$i.bin"; done
"$cli" write -o "$work/device.img" --memory spi --size 16M --block 4K --page small --boot empty \
  "$work/files" >/dev/null 2>&1
python3 - "$work/device.img" "$work/padded.bin" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(data + b"\xff" * (16 * 1024 * 1024 - len(data)))
PY

echo "$(nproc) cores; load before: $(cut -d' ' -f1-3 /proc/loadavg)"
times_burn=()
times_flashrom=()
for run in $(seq 1 "$runs"); do
  rm -f "$work/chip-a.bin" "$work/chip-b.bin"
  start=$EPOCHREALTIME
  timeout 120 "$flashrom" -p "dummy:emulate=W25Q128FV,image=$work/chip-a.bin" -w "$work/padded.bin" \
    >/dev/null 2>&1
  times_flashrom+=("$start:$EPOCHREALTIME")
  start=$EPOCHREALTIME
  timeout 120 "$cli" burn "$work/device.img" \
    --programmer "dummy:emulate=W25Q128FV,image=$work/chip-b.bin" >/dev/null 2>&1
  times_burn+=("$start:$EPOCHREALTIME")
  cmp -s "$work/chip-a.bin" "$work/chip-b.bin" || { echo "the two chips differ"; exit 1; }
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "${times_flashrom[*]}" "${times_burn[*]}" <<'PY'
import statistics, sys
def spans(text):
    return [float(end) - float(start) for start, end in (t.split(":") for t in text.split())]
flashrom, burn = spans(sys.argv[1]), spans(sys.argv[2])
f, b = statistics.median(flashrom), statistics.median(burn)
print("flashrom -w:       " + " ".join(f"{t:.2f}" for t in flashrom) + f"  median {f:.2f} s")
print("imagegen-cli burn: " + " ".join(f"{t:.2f}" for t in burn) + f"  median {b:.2f} s")
print(f"ratio {b / f:.2f} (target at most 1.5)")
PY
