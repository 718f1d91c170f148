# Sourced by the benchmarks that need real Ogg Vorbis songs.
#   make_ogg_songs FOLDER MEGABYTES
#       fills FOLDER with about MEGABYTES of Ogg Vorbis songs: eight songs of 40 s made by
#       oggenc from sox's noise and tones at qualities 2 to 9 (so that their pages differ), then
#       copies of them under other names up to the size asked. info and write read every byte
#       of each copy as of a song of its own.
make_ogg_songs() {
  local folder=$1 megabytes=$2 i
  mkdir -p "$folder/made"
  for i in 0 1 2 3 4 5 6 7; do
    sox -n -r 44100 -c 2 -b 16 "$folder/made/song$i.wav" synth 40 sine $((220 + 55 * i)) \
      pinknoise vol 0.5
    oggenc -Q -q $((2 + i)) -o "$folder/made/song$i.ogg" "$folder/made/song$i.wav"
    rm "$folder/made/song$i.wav"
  done
  local total=0 n=0 limit=$((megabytes * 1000000)) size
  while ((total < limit)); do
    i=$((n % 8))
    cp "$folder/made/song$i.ogg" "$folder/$(printf 'song%04d.ogg' "$n")"
    size=$(stat -c %s "$folder/made/song$i.ogg")
    total=$((total + size))
    n=$((n + 1))
  done
  rm -r "$folder/made"
}
