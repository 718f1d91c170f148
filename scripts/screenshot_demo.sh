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

# Player firmware of the right size and leading bytes in folder $1, so that choosing a standard
# player shows the window as it is with the firmware: the real files are not ours to ship.
MakeDemoFirmware() {
  mkdir -p "$1"
  { printf 'QENT\x00\x14\x03\x50\x00\x96\x00\x06\x00\x40\x41\x00'; head -c 796 /dev/zero; } \
    >"$1/rp_spi.img"
  { printf 'QENT\x00\x01\x08\x12\x00\x32\x00\x03BoOt'; head -c 1394 /dev/zero; } >"$1/rp_nand.img"
}
