#!/usr/bin/env bash
# Takes the picture of the window on Windows for the README: imagegen.exe under wine, on a
# private Xvfb screen, in a folder of four songs; the SPI player chosen, Add All clicked and the
# second song chosen, as scripts/window_screenshot.sh shows the Linux window. Then checks that the
# usage bar has the same pixels as in the Linux picture.
#   scripts/windows_screenshot.sh [BUILD_DIR] [OUTPUT.png] [DPI] [ACTION...]
#                   (defaults: build-windows, docs/window-windows.png, 96, no action)
# At another DPI (wine's LogPixels, as a display scaled to 150 % is 144) the window and every
# place in it are that much larger, and the usage bar is compared after scaling it back.
# Each ACTION runs on that window before the picture, at client-area pixels: "click X Y",
# "down X Y" (press the button there), "move X Y", "up", "key KEYS" (xdotool's names, e.g.
# ctrl+w), "type TEXT", "sleep SECONDS". With actions the usage bar is not compared.
# With a scene, "convert" or "converting", it runs the window_screenshot program instead, which
# opens the conversion's window over the main window (see tests/ui/window_screenshot.cc), and
# takes the picture of that window:
#   scripts/windows_screenshot.sh [BUILD_DIR] [OUTPUT.png] convert|converting
# With the scene "longlines" the window_screenshot program shows the main window with names too
# long for the lists (its four songs and a fifth already added); the actions follow the scene:
#   scripts/windows_screenshot.sh [BUILD_DIR] [OUTPUT.png] longlines [ACTION...]
# Needs the Windows build (scripts/build_windows.sh), Xvfb, xdotool and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-windows}
out=${2:-docs/window-windows.png}
# "convert" or "converting" third is a scene; a number the DPI, with the actions after it;
# else the actions come third.
dpi=96 scene="" actions=()
if [[ ${3:-} =~ ^convert(ing)?$ ]]; then
  scene=$3
elif [ "${3:-}" = longlines ]; then
  scene=$3
  actions=("${@:4}")
elif [[ ${3:-} =~ ^[0-9]+$ ]]; then
  dpi=$3
  actions=("${@:4}")
else
  actions=("${@:3}")
fi
scaled() { echo $((($1 * dpi + 48) / 96)); }
scripts/install_packages.sh xdotool imagemagick
program=$PWD/$build/ui/imagegen.exe
[ -f "$program" ] || { echo "no $program: run scripts/build_windows.sh first" >&2; exit 1; }

source scripts/screenshot_demo.sh
MakeDemoFolder
# The program as unpacked from the zip, with the player firmware put beside it.
mkdir -p "$demo/bin"
cp "$program" "$demo/bin/"
program=$demo/bin/imagegen.exe
MakeDemoFirmware "$demo/bin"

# The display before the wine server: the server's desktop takes the display it starts with.
source tests/windows_display.sh
# Room for the window at 150 % and more.
[ "$dpi" -gt 96 ] && export DISPLAY_SCREEN=1920x1200x24
StartDisplay
window_pid=""
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  # The prefix is the tests' too: back to 96 DPI.
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 96 /f \
    >/dev/null 2>&1
  StopWine
  StopDisplay
  rm -rf "$demo"
}
trap cleanup EXIT
source tests/wine_environment.sh
# Without a window manager wine draws the caption and the frame itself.
timeout 60 wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f \
  >/dev/null 2>&1
timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
  >/dev/null 2>&1

if [ -n "$scene" ]; then
  cmake --build "$build" --target window_screenshot >/dev/null
  cp "$build/ui/window_screenshot.exe" "$demo/bin/"
fi
if [ "$scene" = convert ] || [ "$scene" = converting ]; then
  folder="Z:$(tr / '\\' <<<"$demo/Music")"
  (cd "$demo/Music" && exec timeout 90 wine "$demo/bin/window_screenshot.exe" "$folder" "$scene" \
    >/dev/null 2>&1) &
  window_pid=$!
  dialog=""
  for _ in $(seq 300); do
    dialog=$(xdotool search --onlyvisible --name '^Add and Convert Audio' 2>/dev/null | head -n1) && [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || { echo "the conversion's window did not open" >&2; exit 1; }
  sleep 4
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  timeout 10 import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out"
  echo "wrote $out"
  exit 0
fi
if [ "$scene" = longlines ]; then
  folder="Z:$(tr / '\\' <<<"$demo/Music")"
  (cd "$demo/Music" && exec timeout 90 wine "$demo/bin/window_screenshot.exe" "$folder" "$scene" \
    >/dev/null 2>&1) &
else
  (cd "$demo/Music" && exec timeout 90 wine "$program" >/dev/null 2>&1) &
fi
window_pid=$!
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^KT5428B/KT5428C' 2>/dev/null | head -n1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "the window did not open" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
# The client area (846 x 494 at 96 DPI) sits inside the frame, under the caption and the menu bar.
client_width=$(scaled 846)
client_height=$(scaled 494)
border=$(((WIDTH - client_width) / 2))
left=$((X + border))
top=$((Y + HEIGHT - client_height - border))
click() { xdotool mousemove $((left + $(scaled $1))) $((top + $(scaled $2))) click 1; sleep 0.3; }
if [ -z "$scene" ]; then
  click 40 97    # "Standard player with SPI memory (rp_spi)"
  click 796 226  # Add All
  click 600 55   # the second song
fi
for action in "${actions[@]}"; do
  read -r verb x y <<<"$action"
  case $verb in
    click) click "$x" "$y" ;;
    down) xdotool mousemove $((left + x)) $((top + y)) mousedown 1 ;;
    move) xdotool mousemove $((left + x)) $((top + y)) ;;
    up) xdotool mouseup 1 ;;
    key) xdotool key "$x" ;;
    type) xdotool type "${action#type }" ;;
    sleep) sleep "$x" ;;
    *) echo "unknown action: $action" >&2; exit 2 ;;
  esac
  sleep 0.3
done
sleep 1
if [ "$scene" = longlines ]; then
  # A tooltip may reach past the window's right edge: the whole screen.
  timeout 10 import -window root "$out"
else
  timeout 10 import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$out"
fi
echo "wrote $out"

# The usage bar (501 x 20 at 335,431 of the client area) against the Linux picture, whose
# client area starts under Qt's menu bar of 17 pixels.
linux=docs/window.png
if [ -f "$linux" ] && [ -z "$scene" ] && [ "${#actions[@]}" -eq 0 ]; then
  linux_top=17
  bars=$(mktemp -d)
  convert "$linux" -crop 501x20+335+$((linux_top + 431)) +repage "$bars/linux.png"
  convert "$out" -crop "$(scaled 501)x$(scaled 20)+$(($(scaled 335) + border))+$((HEIGHT - \
    client_height - border + $(scaled 431)))" +repage -sample 501x20\! "$bars/windows.png"
  differing=$(compare -metric AE "$bars/linux.png" "$bars/windows.png" null: 2>&1 || true)
  rm -rf "$bars"
  echo "usage bar: $differing pixels differ from $linux"
fi
