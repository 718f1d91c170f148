#!/usr/bin/env bash
# Byte-identity guard for the command line: builds a reference revision and a candidate (the
# work tree, or a second revision), runs the same commands with both and compares every output
# file with cmp, and what each printed and its exit status. Run it before and after every
# change that must not change what the program does.
#
#   bench/identity_check.sh [REFERENCE_REVISION [CANDIDATE_REVISION]]
#
# REFERENCE_REVISION defaults to the last revision before the write path was tuned for speed;
# without CANDIDATE_REVISION the work tree is built into build/. Against a revision older than
# a command (verify, --dry-run), that command's cases show as different.
# SOURCE_DATE_EPOCH=0 fixes the report's clock, so that the reports compare byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
reference=${1:-9b18b41}
candidate=${2:-}

work=$(mktemp -d "${TMPDIR:-/tmp}/imagegen-identity.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Builds the command line of a revision into $work/NAME-build.
build_revision() {
  mkdir -p "$work/$2-src"
  git archive "$1" | tar -x -C "$work/$2-src"
  cmake -S "$work/$2-src" -B "$work/$2-build" -DCMAKE_BUILD_TYPE=Release \
    -DIMAGEGEN_BUILD_UI=OFF -DIMAGEGEN_BUILD_TESTS=OFF >/dev/null
  cmake --build "$work/$2-build" -j2 --target imagegen-cli >/dev/null
}

echo "Building the reference $reference and the ${candidate:-work tree} (Release)..."
build_revision "$reference" reference
reference_cli=$work/reference-build/cli/imagegen-cli
if [ -n "$candidate" ]; then
  build_revision "$candidate" candidate
  candidate_cli=$work/candidate-build/cli/imagegen-cli
else
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j2 --target imagegen-cli >/dev/null
  candidate_cli=$repo/build/cli/imagegen-cli
fi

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

# One case a line: a name, then the command's words; IMG stands for the image's path.
cases=(
  "default-edges|write -o IMG --boot empty $data/edges"
  "default-bootfile-missing|write -o IMG $data/edges"
  "nand-bootimage|write -o IMG --boot rp_nand $data/edges $data/big"
  "spi-preset|write -o IMG --preset rp_spi $data/edges"
  "start-600|write -o IMG --boot rp_nand --start-sector 600 $data/edges"
  "start-16|write -o IMG --boot rp_nand --start-sector 16 $data/edges"
  "start-0|write -o IMG --boot empty --start-sector 0 $data/edges"
  "small-pages-1g|write -o IMG --size 1G --page small --boot rp_nand $data/big $data/edges"
  "many|write -o IMG --boot empty $data/many"
  "empty-list|write -o IMG --boot rp_nand"
  "single-file|write -o IMG --boot empty $data/big/b2.ogg"
  "missing-file|write -o IMG --boot empty $data/big/b1.ogg $data/no-such-file.ogg"
  "pipe|write -o IMG --boot empty $data/big/b1.ogg $data/pipe.ogg"
  "too-full|write -o IMG --size 2M --boot empty $data/big"
  "start-negative|write -o IMG --boot empty --start-sector -5 $data/edges"
  "start-not-a-number|write -o IMG --boot empty --start-sector 3x $data/edges"
  "dry-run|write -o IMG --dry-run --boot rp_nand $data/edges $data/big"
  "dry-run-spi|write --dry-run --preset rp_spi $data/many"
  "write-and-verify|write -o IMG --verify --boot rp_nand $data/edges"
  "verify-missing|verify IMG --boot empty"
  "layout-default|layout"
  "layout-spi|layout --preset rp_spi --files 40"
  "bad-option|write -o IMG --size 3M $data/edges"
)

out=$work/out
mkdir -p "$out"
outputs=(image.img image.img.report.txt image.img_with_spare.img)
failed=0
for entry in "${cases[@]}"; do
  name=${entry%%|*}
  read -r -a words <<<"${entry#*|}"
  words=("${words[@]/#IMG/$out/image.img}")
  for side in reference candidate; do
    cli=${side}_cli
    rm -f "${outputs[@]/#/$out/}"
    status=0
    (cd "$work" && SOURCE_DATE_EPOCH=0 "${!cli}" "${words[@]}" \
      >"$out/$side.stdout" 2>"$out/$side.stderr") || status=$?
    echo "$status" >"$out/$side.status"
    mkdir -p "$out/$side"
    for f in "${outputs[@]}"; do
      if [ -e "$out/$f" ]; then mv "$out/$f" "$out/$side/$f"; else rm -f "$out/$side/$f"; fi
    done
  done
  verdict=identical
  for f in "${outputs[@]}"; do
    if [ -e "$out/reference/$f" ] || [ -e "$out/candidate/$f" ]; then
      cmp -s "$out/reference/$f" "$out/candidate/$f" || { verdict="DIFFERENT ($f)"; failed=1; }
    fi
  done
  for stream in stdout stderr status; do
    if ! cmp -s "$out/reference.$stream" "$out/candidate.$stream"; then
      verdict="$verdict, $stream differs"
      failed=1
      diff "$out/reference.$stream" "$out/candidate.$stream" | head -n 6 | sed 's/^/    /'
    fi
  done
  bytes=$(stat -c %s "$out/candidate/image.img" 2>/dev/null || echo none)
  printf '%-26s exit %s, image %10s bytes: %s\n' "$name" "$(cat "$out/candidate.status")" \
    "$bytes" "$verdict"
done
if ((failed)); then echo "IDENTITY CHECK FAILED"; exit 1; fi
echo "All outputs, messages and exit statuses are identical to $reference."
