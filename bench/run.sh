#!/usr/bin/env bash
# Measures the write path against the limit of the work (reading the sources once and writing
# as many bytes as the image and its spare copy hold) and against the tools a user would pick
# instead (mkfs.fat + mcopy), side by side with hyperfine, in two protocols: warm (the outputs
# of the last run removed before each run) and sync (the same, then sync, so that no run pays
# for the write-back of another). Prints a table of medians and ratios, the bytes each of our
# runs read and wrote beside the bytes the work needs, and the peak memory of every run of
# ours. Builds in Release first and makes all its data in a temporary folder.
#
#   bench/run.sh [RUNS]        about RUNS timed runs per command and protocol (default 15), in
#                              5 rounds that alternate the order of the commands, each after a
#                              warm-up
#
# Environment: BUILD_DIR (default build-bench), TMPDIR (where the data goes; default /tmp).
# The page cache is not dropped (that needs privileges a benchmark should not need), so the
# sources are in memory for every timed run, ours and the references alike.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
runs=${1:-15}
build=${BUILD_DIR:-build-bench}
started=$(date +%s)

scripts/install_packages.sh hyperfine dosfstools mtools time cmake g++ make librsvg2-bin icoutils \
  sox vorbis-tools
export PATH=$PATH:/usr/sbin:/sbin

echo "Building in Release ($build)..."
# A build folder of one's own (BUILD_DIR=build) is used as it is configured.
[ -f "$build/CMakeCache.txt" ] ||
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DIMAGEGEN_BUILD_TESTS=OFF >/dev/null
targets=(imagegen-cli write_list audio_info)
if cmake --build "$build" --target help 2>/dev/null | grep 'bench_window_add_all' >/dev/null; then
  targets+=(bench_window_add_all)
fi
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null
cli=$repo/$build/cli/imagegen-cli
write_list=$repo/$build/bench/write_list
audio_info=$repo/$build/bench/audio_info
window=$(find "$repo/$build" -name bench_window_add_all -type f -perm -u+x 2>/dev/null | head -n1)

work=$(mktemp -d "${TMPDIR:-/tmp}/imagegen-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p large small out

echo "Making the data in $work..."
head -c $((500 * 1048576)) /dev/urandom | split -b 1048576 -d -a 3 --additional-suffix=.ogg - large/f
head -c $((5000 * 4096)) /dev/urandom | split -b 4096 -d -a 4 --additional-suffix=.ogg - small/s
# 500 MB of real Ogg Vorbis songs, whose every page the write's check reads.
source "$repo/bench/ogg_songs.sh"
make_ogg_songs "$work/songs" 500
if [ -n "$window" ]; then
  mkdir -p small10k
  head -c $((10000 * 4096)) /dev/urandom | split -b 4096 -d -a 5 --additional-suffix=.ogg - small10k/s
fi

declare -A prepare=(
  [warm]="bash -c 'rm -rf $work/out; mkdir -p $work/out'"
  [sync]="bash -c 'rm -rf $work/out; mkdir -p $work/out; sync'"
)
protocols=(warm sync)
rows=()
# The runs of a comparison are split into rounds that alternate the order of its commands, so
# that a change in the machine's load while it runs touches every command alike.
rounds=5
per_round=$(((runs + rounds - 1) / rounds))

# measure PREPARE NAME COMMAND [NAME COMMAND]...: times the commands with hyperfine, each run
# after PREPARE, shows each command's median, fastest and slowest run, and prints the median
# in seconds of each, one a line, in the order given.
measure() {
  local prepare=$1; shift
  local names=() commands=()
  while (($#)); do names+=("$1"); commands+=("$2"); shift 2; done
  local n=${#names[@]} r i j
  rm -f "$work"/times.*
  for ((r = 0; r < rounds; r++)); do
    local args=()
    for ((i = 0; i < n; i++)); do
      j=$((r % 2 == 0 ? i : n - 1 - i))
      args+=(-n "$j" "${commands[j]}")
    done
    if ! hyperfine -N --style none --warmup 1 --runs "$per_round" --prepare "$prepare" \
      --export-json "$work/round.json" "${args[@]}" >/dev/null 2>"$work/hyperfine.log"; then
      cat "$work/hyperfine.log" >&2
      return 1
    fi
    awk -v dir="$work" '
      /"command":/ { gsub(/[",]/, "", $2); command = $2 }
      /"times": \[/ { inside = 1; next }
      inside && /\]/ { inside = 0 }
      inside { gsub(/,/, "", $1); print $1 >> (dir "/times." command) }' "$work/round.json"
  done
  for ((i = 0; i < n; i++)); do
    sort -g "$work/times.$i" | awk -v name="${names[i]}" '
      { t[NR] = $1 }
      END {
        m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2
        printf "  %-44s median %7.1f ms  fastest %7.1f  slowest %7.1f  (%d runs)\n", name, m * 1000,
          t[1] * 1000, t[NR] * 1000, NR > "/dev/stderr"
        print m
      }'
  done
}

# A row of the table: what, ours, reference, the two medians, target ratio.
row() {
  if [ -z "$4" ] || [ -z "$5" ]; then
    echo "error: no measurement for $1 (see hyperfine's messages above)" >&2
    exit 1
  fi
  rows+=("$1|$2|$3|$4|$5|$6")
}

# The limit of a write of the files in a folder: cat of the sources into one file, then as many
# bytes of zeros as the spare copy holds; the image is that of our write of the same folder.
limit_of() {
  "$cli" write --boot empty -o "$work/out/sized.img" "$work/$1" >/dev/null
  local spare_bytes
  spare_bytes=$(stat -c %s "$work/out/sized.img_with_spare.img")
  rm -rf "$work/out"; mkdir -p "$work/out"
  echo "bash -c 'cat $work/$1/* > $work/out/one && dd if=/dev/zero of=$work/out/two bs=1M count=$spare_bytes iflag=count_bytes status=none'"
}

large_ours="$cli write --boot empty -o $work/out/large.img $work/large"
large_window="$write_list files $work/large $work/out/large.img"
large_limit=$(limit_of large)
small_ours="$cli write --boot empty -o $work/out/small.img $work/small"
small_window="$write_list files $work/small $work/out/small.img"
small_limit=$(limit_of small)
songs_ours="$cli write --boot empty -o $work/out/songs.img $work/songs"
songs_limit=$(limit_of songs)
songs_walk="$audio_info walk $(echo "$work"/songs/*.ogg)"  # hyperfine runs it without a shell

"$cli" write --boot empty -o "$work/out/small.img" "$work/small" >/dev/null
image_kib=$(($(stat -c %s "$work/out/small.img") / 1024))
# FAT32 needs at least 65,525 clusters; below that mtools takes the volume for FAT16.
fat_kib=$((image_kib > 34816 ? image_kib : 34816))
peer="bash -c 'mkfs.fat -F 32 -S 512 -s 1 -C $work/out/fat.img $fat_kib >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i $work/out/fat.img $work/small/* ::/'"
rm -f "$work/out/fat.img"
eval "$peer" || { echo "mkfs.fat + mcopy failed"; exit 1; }
copied=$(MTOOLS_SKIP_CHECK=1 mdir -b -i "$work/out/fat.img" ::/ | wc -l)
[ "$copied" -eq 5000 ] || { echo "mcopy stored $copied files, not 5000"; exit 1; }

for protocol in "${protocols[@]}"; do
  echo
  echo "== large files: 500 x 1 MiB, default 512 MBytes NAND, $protocol"
  mapfile -t m < <(measure "${prepare[$protocol]}" "imagegen-cli write (add, image, report, spare)" "$large_ours" \
    "write_list files (the window's write)" "$large_window" "limit: cat files > one; dd zeros" "$large_limit")
  row "large, $protocol: write vs limit" "imagegen-cli write" "limit" "${m[0]}" "${m[2]}" "1.15"
  row "large, $protocol: window's write vs limit" "write_list files" "limit" "${m[1]}" "${m[2]}" "1.15"

  echo
  echo "== small files: 5,000 x 4 KiB, default 512 MBytes NAND, $protocol"
  mapfile -t m < <(measure "${prepare[$protocol]}" "imagegen-cli write (add, image, report, spare)" "$small_ours" \
    "write_list files (the window's write)" "$small_window" "limit: cat files > one; dd zeros" "$small_limit" \
    "mkfs.fat + mcopy ($fat_kib KiB)" "$peer")
  row "small, $protocol: write vs limit" "imagegen-cli write" "limit" "${m[0]}" "${m[2]}" "1.15"
  row "small, $protocol: window's write vs limit" "write_list files" "limit" "${m[1]}" "${m[2]}" "1.15"
  row "small, $protocol: write vs mkfs.fat + mcopy" "imagegen-cli write" "mkfs.fat + mcopy" "${m[0]}" "${m[3]}" "1/3"

  echo
  echo "== songs: 500 MB of Ogg Vorbis, every page checked, default 512 MBytes NAND, $protocol"
  mapfile -t m < <(measure "${prepare[$protocol]}" "imagegen-cli write (add, check, image, report, spare)" "$songs_ours" \
    "limit: cat files > one; dd zeros" "$songs_limit" "libogg's page walk alone" "$songs_walk")
  row "songs, $protocol: write vs limit" "imagegen-cli write" "limit" "${m[0]}" "${m[1]}" "-"
  row "songs, $protocol: write vs limit + walk" "imagegen-cli write" "limit + page walk" "${m[0]}" \
    "$(awk -v a="${m[1]}" -v b="${m[2]}" 'BEGIN { print a + b }')" "1.0"
done

echo
echo "== bytes read and written per run (/proc/PID/io of the run, taken when it has ended)"
# The run is a child of a shell that waits for it, so its counts are added to the shell's.
# rchar and wchar count the bytes passed through read and write calls (and the system's own
# copies), whatever the page cache held; the shell's own share is a few KiB.
io_of() {
  rm -rf "$work/out"; mkdir -p "$work/out"
  bash -c '"$@" >/dev/null; cat /proc/$$/io' io "$@" | awk '/^rchar|^wchar/ { printf "%s ", $2 }'
}
ios=()
io_row() {
  local what=$1 folder=$2; shift 2
  local counts sources image_bytes spare_bytes report_bytes
  counts=$(io_of "$@")
  sources=$(cat "$work/$folder"/* | wc -c)
  image_bytes=$(stat -c %s "$work/out/io.img")
  spare_bytes=$(stat -c %s "$work/out/io.img_with_spare.img" 2>/dev/null || echo 0)
  report_bytes=$(stat -c %s "$work/out/io.img.report.txt")
  # The fixed part: what the image holds that is not the sources' data (boot area, boot
  # sector, FAT, root directory and the 0xFF after each file's last byte).
  ios+=("$what|$counts|$sources|$((image_bytes - sources))|$((image_bytes + spare_bytes + report_bytes))")
}
io_row "imagegen-cli write, large files" large "$cli" write --boot empty -o "$work/out/io.img" "$work/large"
io_row "write_list files, large files" large "$write_list" files "$work/large" "$work/out/io.img"
io_row "imagegen-cli write, small files" small "$cli" write --boot empty -o "$work/out/io.img" "$work/small"
io_row "write_list files, small files" small "$write_list" files "$work/small" "$work/out/io.img"
printf '  %-32s %11s %11s %11s %9s %11s %8s %8s %8s\n' "run" "read" "written" "sources" "fixed" "outputs" \
  "r/src" "r/need" "w/need"
for r in "${ios[@]}"; do
  IFS='|' read -r what counts sources fixed outputs <<<"$r"
  read -r rchar wchar <<<"$counts"
  awk -v what="$what" -v r="$rchar" -v w="$wchar" -v s="$sources" -v f="$fixed" -v o="$outputs" 'BEGIN {
    printf "  %-32s %11d %11d %11d %9d %11d %8.3f %8.3f %8.3f\n", what, r, w, s, f, o, r / s, r / (s + f), w / o }'
done
echo "  (r/src: bytes read over the sources' bytes; r/need: over the sources plus the image's fixed"
echo "   part, target <= 1.05 per write; w/need: bytes written over image, spare copy and report.)"

if [ -n "$window" ]; then
  for set in small small10k; do
    count=$(ls "$work/$set" | wc -l)
    echo
    echo "== window add all of $count files (offscreen) vs imagegen-cli write --dry-run"
    mapfile -t m < <(QT_QPA_PLATFORM=offscreen measure "${prepare[warm]}" "window: whole program" "$window $work/$set" \
      "imagegen-cli write --dry-run" "$cli write --dry-run --boot empty -o $work/out/dry.img $work/$set")
    row "window add all, $count files" "window program" "cli --dry-run" "${m[0]}" "${m[1]}" "1.5"
    # The window also times the click on "Add All" alone, without starting Qt and the window.
    for ((i = 0; i < rounds * per_round; i++)); do
      QT_QPA_PLATFORM=offscreen "$window" "$work/$set" 2>/dev/null
    done | sort -g >"$work/clicks"
    click=$(awk '{ t[NR] = $1 } END { print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2 }' "$work/clicks")
    printf '  %-44s median %7.1f ms  (%d runs, as the program prints it)\n' "window: the Add All click alone" \
      "$(awk -v s="$click" 'BEGIN { print s * 1000 }')" "$(wc -l <"$work/clicks")" >&2
    row "window add all click, $count files" "Add All click" "cli --dry-run" "$click" "${m[1]}" "1.5"
  done
else
  rows+=("window add all|skipped: no bench_window_add_all in $build (it comes with the window, built when Qt 6 is present)|||||")
fi

echo
echo "== peak memory (maximum resident set size, /usr/bin/time -v)"
# A run that fails is named with its status and its last messages, and the rest goes on: the
# table of ratios above is printed whatever a peak's run does.
peak() {
  local what=$1; shift
  rm -rf "$work/out"; mkdir -p "$work/out"
  local kib status=0
  /usr/bin/time -v -o "$work/peak.time" "$@" >/dev/null 2>"$work/peak.err" || status=$?
  if ((status != 0)); then
    printf '  %-52s FAILED with status %d:\n' "$what" "$status"
    tail -n 3 "$work/peak.err" | sed 's/^/    /'
    peak_failures+=("$what")
    return 0
  fi
  kib=$(awk -F: '/Maximum resident set size/ { gsub(/ /, "", $2); print $2 }' "$work/peak.time")
  printf '  %-52s %6d KiB (%s MiB)\n' "$what" "$kib" "$(awk -v k="$kib" 'BEGIN { printf "%.1f", k / 1024 }')"
  peaks+=("$what|$kib")
}
peak_failures=()
peaks=()
peak "imagegen-cli write, large files" "$cli" write --boot empty -o "$work/out/a.img" "$work/large"
peak "imagegen-cli write, large files, 1 GByte device" "$cli" write --boot empty --size 1G -o "$work/out/b.img" "$work/large"
peak "imagegen-cli write, small files" "$cli" write --boot empty -o "$work/out/c.img" "$work/small"
peak "imagegen-cli write --dry-run, small files" "$cli" write --dry-run --boot empty -o "$work/out/dry.img" "$work/small"
mkdir -p "$work/full"
truncate -s $((1000 * 1048576)) "$work/full/whole.ogg"  # sparse: fills a 1 GByte device cheaply
peak "imagegen-cli write, 1,000 MiB on a 1 GByte device" "$cli" write --boot empty --size 1G -o "$work/out/e.img" "$work/full"
rm -rf "$work/out" "$work/full"
peak "write_list files, large files" "$write_list" files "$work/large" "$work/out/d.img"
if [ -n "$window" ]; then
  mkdir -p "$work/empty"
  QT_QPA_PLATFORM=offscreen peak "window: empty folder (Qt, the window and its icon)" "$window" "$work/empty"
  QT_QPA_PLATFORM=offscreen peak "window: add all, 5,000 files" "$window" "$work/small"
  QT_QPA_PLATFORM=offscreen peak "window: add all, 10,000 files" "$window" "$work/small10k"
  # "Write Image File" after add all, with no boot code, into the emptied output folder.
  QT_QPA_PLATFORM=offscreen peak "window: add all and write, 10,000 files" "$window" \
    "$work/small10k" --write "$work/out"
  QT_QPA_PLATFORM=offscreen peak "window: add all and write, large files" "$window" \
    "$work/large" --write "$work/out"
fi

echo
echo "== results (medians of $((rounds * per_round)) runs each; warm: outputs removed before each run, sync: and synced)"
printf '%-34s %-20s %10s %-18s %10s %8s %8s %s\n' "comparison" "ours" "median" "reference" "median" "ratio" "target" ""
for r in "${rows[@]}"; do
  IFS='|' read -r what ours theirs a b target <<<"$r"
  if [ -z "$a" ]; then printf '%-34s %s\n' "$what" "$ours"; continue; fi
  awk -v what="$what" -v ours="$ours" -v theirs="$theirs" -v a="$a" -v b="$b" -v t="$target" 'BEGIN {
    ratio = a / b
    if (t == "1/3") { ok = (ratio <= 1 / 3); shown = sprintf("%.2f", ratio); tt = "<=0.33" }
    else if (t == "-") { ok = 1; shown = sprintf("%.2f", ratio); tt = "-" }
    else { ok = (ratio <= t); shown = sprintf("%.2f", ratio); tt = "<=" t }
    printf "%-34s %-20s %8.1f ms %-18s %8.1f ms %8s %8s %s\n", what, ours, a * 1000, theirs, b * 1000, shown, tt, ok ? (t == "-" ? "" : "met") : "NOT MET"
  }'
done
echo
max=0 window_max=0 window_write_max=0
for p in "${peaks[@]}"; do
  what=${p%|*} kib=${p#*|}
  if [[ $what == window:*write* ]]; then ((kib > window_write_max)) && window_write_max=$kib
  elif [[ $what == window:* ]]; then ((kib > window_max)) && window_max=$kib
  else ((kib > max)) && max=$kib; fi
done
verdict() { awk -v k="$1" 'BEGIN { printf "at most %.1f MiB: %s", k / 1024, (k < 32768 ? "met" : "NOT MET") }'; }
echo "Peak memory, target below 32 MiB: command line and drivers $(verdict "$max")"
if ((window_max > 0)); then echo "                                   window $(verdict "$window_max")"; fi
if ((window_write_max > 0)); then
  echo "                                   window writing $(verdict "$window_write_max")"
fi
for failed in "${peak_failures[@]}"; do echo "Peak memory NOT MEASURED: $failed (its run failed, above)"; done
echo "Machine: $(nproc) cores, $(awk -F: '/model name/ { sub(/^ /, "", $2); print $2; exit }' /proc/cpuinfo)," \
  "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) memory," \
  "data on $(df -T "$work" | awk 'NR == 2 { print $2 }'); load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Whole run: $(($(date +%s) - started)) s"
