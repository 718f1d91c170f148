#!/usr/bin/env bash
# Byte-identity guard for the write path: builds a reference revision of the command line and
# the work tree's own, writes the same inputs with both (image, report and spare copy) and
# compares every output file with cmp. Run it before and after every change to the write path.
#
#   bench/identity_check.sh [REFERENCE_REVISION]
#
# REFERENCE_REVISION defaults to the last revision before the write path was tuned for speed.
# SOURCE_DATE_EPOCH=0 fixes the report's clock, so that the reports compare byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
reference=${1:-9b18b41}

work=$(mktemp -d "${TMPDIR:-/tmp}/imagegen-identity.XXXXXX")
trap 'rm -rf "$work"' EXIT

echo "Building the reference $reference and the work tree (Release)..."
mkdir -p "$work/reference-src"
git archive "$reference" | tar -x -C "$work/reference-src"
cmake -S "$work/reference-src" -B "$work/reference-build" -DCMAKE_BUILD_TYPE=Release \
  -DIMAGEGEN_BUILD_UI=OFF -DIMAGEGEN_BUILD_TESTS=OFF >/dev/null
cmake --build "$work/reference-build" -j2 --target imagegen-cli >/dev/null
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2 --target imagegen-cli >/dev/null
reference_cli=$work/reference-build/cli/imagegen-cli
candidate_cli=$repo/build/cli/imagegen-cli

# Inputs: sizes around every sector and buffer edge, a file larger than the output buffer, an
# empty file, and a folder long enough for the tilde names and a root directory of many sectors.
data=$work/data
mkdir -p "$data/edges" "$data/many" "$data/big"
sizes=(0 1 511 512 513 1000 1025 4095 4096 4097 65535 65536 65537 262143 262144 262145
       1048575 1048576 1048577 1081344 1081345 3145828)
for i in "${!sizes[@]}"; do
  head -c "${sizes[i]}" /dev/urandom >"$data/edges/$(printf 'e%02d_%s.bin' "$i" "${sizes[i]}")"
done
printf 'not a sector long' >"$data/edges/short.txt"
for i in $(seq 1 1100); do
  head -c $((i * 7 % 3000)) /dev/urandom >"$data/many/$(printf 'm%04d.ogg' "$i")"
done
for i in 1 2 3; do head -c $((i * 5 * 1048576 + 77)) /dev/urandom >"$data/big/b$i.ogg"; done
mkfifo "$data/pipe.ogg"

# One case a line: a name, then the write command's device options and sources.
cases=(
  "default-edges|--boot empty $data/edges"
  "default-bootfile-missing|$data/edges"
  "nand-bootimage|--boot rp_nand $data/edges $data/big"
  "spi-preset|--preset rp_spi $data/edges"
  "start-600|--boot rp_nand --start-sector 600 $data/edges"
  "start-16|--boot rp_nand --start-sector 16 $data/edges"
  "start-0|--boot empty --start-sector 0 $data/edges"
  "small-pages-1g|--size 1G --page small --boot rp_nand $data/big $data/edges"
  "many|--boot empty $data/many"
  "empty-list|--boot rp_nand"
  "single-file|--boot empty $data/big/b2.ogg"
  "missing-file|--boot empty $data/big/b1.ogg $data/no-such-file.ogg"
  "pipe|--boot empty $data/big/b1.ogg $data/pipe.ogg"
)

out=$work/out
mkdir -p "$out"
failed=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a arguments <<<"${entry#*|}"
  for side in reference candidate; do
    cli=${side}_cli
    rm -f "$out/image.img" "$out/image.img.report.txt" "$out/image.img_with_spare.img"
    (cd "$work" && SOURCE_DATE_EPOCH=0 "${!cli}" write -o "$out/image.img" "${arguments[@]}" \
      >"$out/$side.stdout" 2>"$out/$side.stderr") || echo "$name exited with $?" >>"$out/$side.status"
    mkdir -p "$out/$side"
    for f in image.img image.img.report.txt image.img_with_spare.img; do
      if [ -e "$out/$f" ]; then mv "$out/$f" "$out/$side/$f"; else rm -f "$out/$side/$f"; fi
    done
  done
  verdict=identical
  for f in image.img image.img.report.txt image.img_with_spare.img; do
    if [ -e "$out/reference/$f" ] || [ -e "$out/candidate/$f" ]; then
      cmp -s "$out/reference/$f" "$out/candidate/$f" || { verdict="DIFFERENT ($f)"; failed=1; }
    fi
  done
  cmp -s "$out/reference.stderr" "$out/candidate.stderr" || { verdict="$verdict, messages differ"; failed=1; }
  bytes=$(stat -c %s "$out/candidate/image.img" 2>/dev/null || echo none)
  printf '%-26s image %10s bytes: %s\n' "$name" "$bytes" "$verdict"
done
if [ -e "$out/reference.status" ] || [ -e "$out/candidate.status" ]; then
  if ! cmp -s "$out/reference.status" "$out/candidate.status" 2>/dev/null; then
    echo "exit statuses differ:"; cat "$out"/*.status 2>/dev/null; failed=1
  fi
fi
if ((failed)); then echo "IDENTITY CHECK FAILED"; exit 1; fi
echo "All outputs are byte-identical to $reference."
