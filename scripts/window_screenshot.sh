#!/usr/bin/env bash
# Takes the picture of the window for the README: the window program's state as
# tests/ui/window_screenshot.cc sets it, on a private Xvfb screen of the window's size.
#   scripts/window_screenshot.sh [BUILD_DIR] [OUTPUT.png] [SCENE] [XDOTOOL...]
#                                (defaults: build, docs/window.png, the README's picture)
# SCENE is one of tests/ui/window_screenshot.cc's ("written", "progress", "reordered",
# "longlines"); the xdotool commands after it (e.g. "key alt+f" to open the File menu, or a drag with mousedown,
# mousemove and no mouseup) run on the window before the picture is taken. With the scene
# "convert" or "converting" the picture is of the conversion's window over it instead: its sound
# files listed, or their conversion under way.
# Needs Xvfb, ImageMagick's import and xdotool (apt-get install xvfb imagemagick xdotool).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs/window.png}
scene=${3:-}
actions=("${@:4}")
cmake --build "$build" --target window_screenshot >/dev/null
program=$(find "$build" -name window_screenshot -type f -perm -u+x | head -n1)

source scripts/screenshot_demo.sh
MakeDemoFolder
echo "Songs for the player." >"$demo/Music/readme.txt"
# The firmware folder as the user chose it in the window, in a settings folder of its own.
MakeDemoFirmware "$demo/firmware"
mkdir -p "$demo/settings/imagegen"
echo "$demo/firmware" >"$demo/settings/imagegen/firmware-folder"

# The screen is the window's size (client area and menu bar); without a window manager the
# window sits at its top left corner, without a frame.
display=:$((90 + RANDOM % 100))
timeout 90 Xvfb "$display" -screen 0 846x510x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$demo"' EXIT
sleep 2
DISPLAY=$display XDG_CONFIG_HOME=$demo/settings timeout 60 "$program" "$demo/Music" $scene \
  >/dev/null 2>&1 &
window=$!
if [ "$scene" = convert ] || [ "$scene" = converting ]; then
  # The sound files are made first; the conversion is caught under way.
  dialog=""
  for _ in $(seq 300); do
    dialog=$(DISPLAY=$display xdotool search --onlyvisible --name "^Add and Convert Audio" \
      2>/dev/null | head -n1) && [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || { echo "the conversion's window did not open" >&2; exit 1; }
  sleep 3
  DISPLAY=$display timeout 10 import -window "$dialog" "$out"
else
  sleep 5
  for action in "${actions[@]}"; do
    # shellcheck disable=SC2086  # each action is an xdotool command and its words
    DISPLAY=$display timeout 10 xdotool $action
    sleep 0.5
  done
  DISPLAY=$display timeout 10 import -window root "$out"
fi
kill $window 2>/dev/null || true
echo "wrote $out"
