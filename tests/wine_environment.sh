# Sourced by the scripts that run Windows programs: a wine prefix of its own inside
# build-windows, made once, and a wine server that keeps running until StopWine.
scripts/install_packages.sh wine wine64

export WINEPREFIX="$PWD/build-windows/wineprefix"
export WINEDEBUG=-all
# No installers for .NET and the HTML engine, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making the wine prefix $WINEPREFIX (once)"
  mkdir -p "$WINEPREFIX"
  timeout 300 wineboot -i >/dev/null 2>&1
  # A crash ends the program at once; the dialog would wait for a click forever.
  timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    >/dev/null 2>&1
  timeout 120 wineserver -w
fi

# The server stays up between programs, and its background services start now, with their
# output away from the caller's: else they hold the output of ctest open and ctest never ends.
# A server still running in this prefix (a program started by hand) would hold another
# display and refuse to start again: it ends first.
timeout 60 wineserver -k >/dev/null 2>&1 || true
timeout 60 wineserver -p
timeout 120 wine cmd /c exit 0 >/dev/null 2>&1 </dev/null

StopWine() { timeout 60 wineserver -k || true; }
