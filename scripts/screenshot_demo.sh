# Sourced by the screenshot scripts: the folder of four songs that both pictures show. Its path
# shows in the pictures, so it is always the same one.
demo=/tmp/ui-helper-demo

MakeDemoFolder() {
  rm -rf "$demo"
  mkdir -p "$demo/Music/Album" "$demo/Music/Jingles"
  head -c $((400 * 512)) /dev/zero >"$demo/Music/01 Welcome.ogg"
  head -c 1048576 /dev/zero >"$demo/Music/02 Menu music.ogg"
  head -c $((300 * 512)) /dev/zero >"$demo/Music/03 Battery low.ogg"
  head -c $((669 * 512)) /dev/zero >"$demo/Music/04 Goodbye.ogg"
}
