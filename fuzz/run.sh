#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for SECONDS (default 60): the integer
# texts, the 8.3 names, the image reader of verify, the image list reader, extract, the note
# in a write's lock file, the reader of flashrom's output, the page check of songs and the
# reader that the conversion decodes songs of every kind through; targets
# named after SECONDS run alone (fuzz/run.sh 300 extract_fuzz). Not part of ./test.sh. A finding
# stops the run with the fuzzer's report; the input that caused it is left in build-fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets="${*:-integer_text_fuzz short_name_fuzz image_check_fuzz image_list_file_fuzz extract_fuzz
  write_record_fuzz flashrom_output_fuzz page_check_fuzz sound_reader_fuzz}"

cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)"

mkdir -p build-fuzz/findings
# The libraries' own leaks that the tests pass over (vorbisfile's on headers it cannot read).
export LSAN_OPTIONS="suppressions=$PWD/tests/leak_suppressions.txt:print_suppressions=0"
build-fuzz/make_image_seeds build-fuzz/corpus/image_check_fuzz
build-fuzz/make_image_seeds build-fuzz/corpus/extract_fuzz --forms
# What the real flashrom said, each behind a byte that leaves it whole.
mkdir -p build-fuzz/corpus/flashrom_output_fuzz
for transcript in tests/burn/transcripts/*.txt; do
  { printf '\037'; cat "$transcript"; } >"build-fuzz/corpus/flashrom_output_fuzz/$(basename "$transcript")"
done
mkdir -p build-fuzz/corpus/page_check_fuzz
build-fuzz/make_song_seeds build-fuzz/corpus/page_check_fuzz
mkdir -p build-fuzz/corpus/sound_reader_fuzz
build-fuzz/make_sound_seeds build-fuzz/corpus/sound_reader_fuzz
build-fuzz/make_song_seeds build-fuzz/corpus/sound_reader_fuzz
for target in $targets; do
  corpus="build-fuzz/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target for $seconds s"
  build-fuzz/$target "$corpus" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
    -rss_limit_mb=1024 -print_final_stats=1 -artifact_prefix=build-fuzz/findings/$target- \
    2>&1 | grep -Ev '^#[0-9]+\s+(NEW|REDUCE|pulse)'
done
echo "No findings."
