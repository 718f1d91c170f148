# Sourced by the screenshot scripts: the folder of four files that both pictures show. Its path
# shows in the pictures, so it is always the same one; DEMO_FOLDER gives another, for a picture
# taken while another is (each run empties the folder first and removes it at its end).
demo=${DEMO_FOLDER:-/tmp/ui-helper-demo}

# Three songs in Ogg Vorbis, made by oggenc from tones (fixed serial numbers, so the same bytes
# every time), and one file that only looks like a song: an MP3 renamed .ogg, which the window
# marks as a file the player will not play.
MakeDemoFolder() {
  scripts/install_packages.sh vorbis-tools python3
  rm -rf "$demo"
  mkdir -p "$demo/Music/Album" "$demo/Music/Jingles"
  DemoSong "$demo/Music/01 Welcome.ogg" 8 440 1
  DemoSong "$demo/Music/02 Menu music.ogg" 75 330 2
  { printf 'ID3\x03\x00\x00\x00\x00\x00\x00'; head -c $((300 * 512)) /dev/zero; } \
    >"$demo/Music/03 Battery low.ogg"
  DemoSong "$demo/Music/04 Goodbye.ogg" 30 262 4
}

# DemoSong FILE SECONDS HERTZ SERIAL: a mono tone of 22050 Hz in Ogg Vorbis.
DemoSong() {
  python3 - "$1.wav" "$2" "$3" <<'PY'
import math, struct, sys, wave
path, seconds, hertz = sys.argv[1], int(sys.argv[2]), float(sys.argv[3])
with wave.open(path, "wb") as out:
    out.setnchannels(1)
    out.setsampwidth(2)
    out.setframerate(22050)
    out.writeframes(b"".join(struct.pack("<h", int(8000 * math.sin(2 * math.pi * hertz * i / 22050)))
                             for i in range(seconds * 22050)))
PY
  oggenc -Q -q 3 --serial "$4" -o "$1" "$1.wav"
  rm "$1.wav"
}

# Player firmware of the right size and leading bytes in folder $1, so that choosing a standard
# player shows the window as it is with the firmware: the real files are not ours to ship.
MakeDemoFirmware() {
  mkdir -p "$1"
  { printf 'QENT\x00\x14\x03\x50\x00\x96\x00\x06\x00\x40\x41\x00'; head -c 796 /dev/zero; } \
    >"$1/rp_spi.img"
  { printf 'QENT\x00\x01\x08\x12\x00\x32\x00\x03BoOt'; head -c 1394 /dev/zero; } >"$1/rp_nand.img"
}
