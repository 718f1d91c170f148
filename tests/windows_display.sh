# Sourced by the scripts that show the Windows window under wine: an X display of its own, on a
# number the X server picks free (-displayfd), so that runs side by side never share one. There
# is no window manager: wine draws the window's frame, and callers poll for windows. The screen
# is 1024 x 768 unless DISPLAY_SCREEN says otherwise (WIDTHxHEIGHTxDEPTH).
scripts/install_packages.sh xvfb

StartDisplay() {
  local number_file
  number_file=$(mktemp)
  timeout 3600 Xvfb -displayfd 3 -screen 0 "${DISPLAY_SCREEN:-1024x768x24}" -nolisten tcp \
    3>"$number_file" >/dev/null 2>&1 </dev/null &
  XVFB_PID=$!
  for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    sleep 0.05
  done
  [ -s "$number_file" ] || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$number_file")"
  rm -f "$number_file"
}

StopDisplay() {
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
}
