#!/usr/bin/env bash
# The same bytes on both systems: writes a table of cases with the Linux build and with the
# Windows build (the zip's imagegen-cli.exe) under wine, and compares image and spare copy whole,
# and the report and what the command printed on standard output and standard error byte for
# byte apart from what each system writes its own way: the report's two time stamps, in its
# user's format, and the separator in paths.
#   tests/same_bytes.sh LINUX_CLI WINDOWS_ZIP
set -euo pipefail
cd "$(dirname "$0")/.."
linux_cli=$(realpath "$1")
zip=$(realpath "$2")
source tests/wine_environment.sh

work=$(mktemp -d "${TMPDIR:-/tmp}/imagegen-same-bytes-XXXXXX")
trap 'StopWine; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"
(mkdir exe && cd exe && cmake -E tar xf "$zip")
windows_cli=$(echo "$work"/exe/*/imagegen-cli.exe)

# The sources: files of varied sizes (one sector, part of one, many, large enough for the
# kernel's copy on Linux), names in several scripts, 1,200 small files, and a boot code file.
python3 - <<'PY'
import os
def write(path, size, seed):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(bytes((i * 131 + i // 509 + seed * 17 + 1) & 0xFF for i in range(size)))
for i, (name, size) in enumerate([("a.ogg", 512), ("B.mp3", 1), ("c.wav", 300000),
                                  ("d.ogg", 7777), ("empty.ogg", 0), ("e.long name.flac", 1025)]):
    write(f"in/{name}", size, i)
for i, name in enumerate(["Ünïcödé.ogg", "Песня.mp3", "日本の歌.wav", "a😀b.ogg", "心t.ogg"]):
    write(f"música/{name}", 900 * (i + 1), i)
for i in range(1200):
    write(f"many/f{i:04d}.ogg", 100 + i % 700, i)
write("boot/code.bin", 5000, 9)
# Player firmware of the right size and leading bytes, then a pattern: the real files are not
# ours to ship.
for name, size, leading in [("rp_spi.img", 812, "51454e54001403500096000600404100"),
                            ("rp_nand.img", 1410, "51454e540001081200320003426f4f74")]:
    write(f"fw/{name}", size, len(name))
    with open(f"fw/{name}", "r+b") as f:
        f.write(bytes.fromhex(leading))
PY

cases=(
  "spi-preset|--preset rp_spi|in"
  "spi-empty-boot|--memory spi --size 16M --boot empty|in"
  "nand-player-large|--memory nand --size 64M --page large --boot rp_nand|in"
  "nand-player-small|--memory nand --size 32M --page small --boot rp_nand --block 16K|in"
  "nand-boot-file|--memory nand --size 128M --boot ../../boot/code.bin|in"
  "spi-boot-file|--memory spi --size 8M --block 4K --boot ../../boot/code.bin|in"
  "spi-forced-start|--preset rp_spi --start-sector 100|in"
  "nand-forced-hex|--memory nand --size 256M --start-sector 0x400 --access-time 45 --boot empty|in"
  "many-files|--memory spi --size 64M --boot empty|many"
  "names-any-language|--preset rp_spi|música"
  "no-files|--preset rp_spi|"
  "nand-1G|--memory nand --size 1G --block 256K --boot rp_nand|in música"
)

# Paths as Linux shows them: Windows joins a folder and a name with '\', where Linux has '/'.
# No source name here holds a '\' of its own.
ShownAsOnLinux() {
  local file
  for file in "$@"; do sed -i 's|\\|/|g' "$file"; done
}

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name options sources <<<"$entry"
  image="$name.img"
  [ "$name" = names-any-language ] && image="образ.img"
  source_arguments=()
  for s in $sources; do source_arguments+=("../../$s"); done
  mkdir -p "linux/$name" "windows/$name"
  # shellcheck disable=SC2086
  (cd "linux/$name" && LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=0 "$linux_cli" write $options \
    --firmware ../../fw -o "$image" "${source_arguments[@]}" >stdout 2>stderr) || echo "exit status $?" >>"linux/$name/stdout"
  # shellcheck disable=SC2086
  (cd "windows/$name" && LC_ALL=C.UTF-8 SOURCE_DATE_EPOCH=0 timeout 300 wine "$windows_cli" \
    write $options --firmware ../../fw -o "$image" "${source_arguments[@]}" >stdout 2>stderr) ||
    echo "exit status $?" >>"windows/$name/stdout"
  # Windows' text ends its lines with CR LF, and its paths have its own separator; the words
  # must be the same.
  sed -i 's/\r$//' "windows/$name/stdout" "windows/$name/stderr"
  ShownAsOnLinux "windows/$name/stdout" "windows/$name/stderr"
  differs=()
  for file in "$image" "$image.report.txt" "${image}_with_spare.img" stdout stderr; do
    left="linux/$name/$file" right="windows/$name/$file"
    if [ "$file" = "$image.report.txt" ] && [ -e "$right" ]; then
      # The time stamps are the user's format of each system, the paths in its separators.
      sed -i 's/^\(Starting KT5428 Image Creation at\|Creation finished at\) .*\r$/\1 (time)\r/' \
        "$left" "$right" 2>/dev/null || true
      ShownAsOnLinux "$right"
    fi
    [ ! -e "$left" ] && [ ! -e "$right" ] && continue  # neither wrote it
    cmp -s "$left" "$right" 2>/dev/null || differs+=("$file")
  done
  if ((${#differs[@]})); then
    echo "DIFFERENT $name: ${differs[*]}"
    diff <(cat "linux/$name/stdout" "linux/$name/stderr") \
      <(cat "windows/$name/stdout" "windows/$name/stderr") | head -10 || true
    failures=$((failures + 1))
  else
    echo "same bytes  $name ($(stat -c %s "linux/$name/$image" 2>/dev/null || echo no image, the same refusal))"
  fi
done
# info on songs made by the Linux build's encoder, beside files that are no songs: their kinds,
# formats and playing times as both systems read them.
mkdir -p songs
"$(dirname "$linux_cli")/../bench/audio_info" make "$work/songs" 12
head -c 5000 songs/song0003.ogg >songs/cut.ogg
for side in linux windows; do
  cli=$linux_cli runner=()
  [ $side = windows ] && cli=$windows_cli runner=(timeout 300 wine)
  (cd songs && "${runner[@]}" "$cli" info . ../in >"../$side/info.stdout" 2>"../$side/info.stderr") ||
    echo "exit status $?" >>"$side/info.stdout"
done
sed -i 's/\r$//' windows/info.stdout windows/info.stderr
ShownAsOnLinux windows/info.stdout windows/info.stderr
if cmp -s linux/info.stdout windows/info.stdout && cmp -s linux/info.stderr windows/info.stderr; then
  echo "same bytes  info ($(grep -c . linux/info.stdout) lines)"
else
  echo "DIFFERENT info"
  diff linux/info.stdout windows/info.stdout | head -10 || true
  failures=$((failures + 1))
fi

# verify --decode of one image, written by the Linux build, holding a sound song, one damaged in
# the middle and one cut short: where Tremor stops, and why, on both systems.
mkdir -p decode/songs
cp songs/song0001.ogg decode/songs/a.ogg
cp songs/cut.ogg decode/songs/c.ogg
python3 - songs/song0002.ogg decode/songs/b.ogg <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[len(data) * 2 // 3] ^= 0x5A
open(sys.argv[2], "wb").write(data)
PY
device="--memory spi --size 16M --boot empty"
# shellcheck disable=SC2086
(cd decode && "$linux_cli" write $device -o songs.img songs >/dev/null 2>&1) ||
  { echo "the Linux build could not write decode/songs.img"; exit 1; }
for side in linux windows; do
  cli=$linux_cli runner=()
  [ $side = windows ] && cli=$windows_cli runner=(timeout 300 wine)
  # shellcheck disable=SC2086
  (cd decode && "${runner[@]}" "$cli" verify songs.img $device --decode >"../$side/decode.stdout" \
    2>"../$side/decode.stderr") || echo "exit status $?" >>"$side/decode.stdout"
done
sed -i 's/\r$//' windows/decode.stdout windows/decode.stderr
ShownAsOnLinux windows/decode.stdout windows/decode.stderr
if cmp -s linux/decode.stdout windows/decode.stdout && cmp -s linux/decode.stderr windows/decode.stderr &&
  [ "$(grep -c '^DECODE: ' linux/decode.stdout)" = 2 ]; then
  echo "same bytes  verify --decode ($(grep -c . linux/decode.stdout) lines)"
else
  echo "DIFFERENT verify --decode"
  diff <(cat linux/decode.stdout linux/decode.stderr) \
    <(cat windows/decode.stdout windows/decode.stderr) | head -10 || true
  failures=$((failures + 1))
fi

# convert on sound files of each kind made by the Linux build's libsndfile: the songs, byte for
# byte, at the inputs' own rate and at another rate and channel count, on two cores.
mkdir -p sounds
"$(dirname "$linux_cli")/../bench/sound_inputs" "$work/sounds" 12 1.5 >/dev/null
convert_cases=("own|" "mono-32k|--rate 32000 --channels 1 --quality 5.5")
for entry in "${convert_cases[@]}"; do
  IFS='|' read -r name options <<<"$entry"
  for side in linux windows; do
    cli=$linux_cli runner=()
    [ $side = windows ] && cli=$windows_cli runner=(timeout 600 wine)
    mkdir -p "$side/convert-$name/out"
    # shellcheck disable=SC2086
    (cd "$side/convert-$name" && "${runner[@]}" "$cli" convert ../../sounds -o out $options \
      >stdout 2>stderr) || echo "exit status $?" >>"$side/convert-$name/stdout"
    tr '\\' / <"$side/convert-$name/stdout" | sed 's/\r$//' >"$side/convert-$name/stdout.shown"
    sed -i 's/\r$//' "$side/convert-$name/stderr"
  done
  differs=()
  for file in linux/convert-$name/out/*.ogg stdout.shown stderr; do
    file=${file#linux/convert-$name/}
    cmp -s "linux/convert-$name/$file" "windows/convert-$name/$file" || differs+=("$file")
  done
  songs=$(ls "linux/convert-$name/out" | wc -l)
  if ((${#differs[@]})) || ((songs < 10)); then
    echo "DIFFERENT convert-$name ($songs songs): ${differs[*]}"
    diff "linux/convert-$name/stdout.shown" "windows/convert-$name/stdout.shown" | head -10 || true
    failures=$((failures + 1))
  else
    echo "same bytes  convert-$name ($songs songs)"
  fi
done

echo "$((${#cases[@]} + 2 + ${#convert_cases[@]})) cases, $failures with different bytes"
((failures == 0))
