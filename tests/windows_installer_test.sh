#!/usr/bin/env bash
# The installer as a user's silent install meets it under wine: it installs for this user alone
# (no key under HKLM), with the Start-menu entry, the uninstall entry and, with /ASSOCIATE, the
# window in the "Open with" list of .txt files; the installed window opens; the uninstaller
# leaves no file and no registry key behind. With /PATH the program's folder goes on the user's
# Path, after what is there, and comes off again; the user's settings stay through a silent
# uninstall, and go with /REMOVESETTINGS. Run by tests/run_windows_tests.sh, with the display
# and the wine server of its own already up (DISPLAY, WINEPREFIX).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_packages.sh xdotool unzip

version=$(sed -n 's/^project(ImageGenerator VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup="$PWD/dist/imagegen-$version-windows-x86_64-setup.exe"
[ -f "$setup" ] || { echo "no $setup: run scripts/build_windows.sh first" >&2; exit 1; }
work=$(mktemp -d)
window_pid=""
folder=""
fail() {
  echo "installer: $*" >&2
  exit 1
}
Windows() { timeout 60 winepath -w "$1" 2>/dev/null; }
# Removes an installation, silently, and waits until its folder is gone: the uninstaller copies
# itself to the temporary folder and goes on from there.
Uninstall() {
  timeout 120 wine "$(Windows "$folder/uninstall.exe")" /S "$@" >/dev/null 2>&1 || return 1
  for _ in $(seq 600); do
    [ -e "$folder" ] || break
    sleep 0.1
  done
  sleep 1  # its last steps after the folder
}
# The user's Path and settings as they were before the test changed them.
path_before=""
settings=""
RestoreUser() {
  if [ -n "$path_before" ]; then
    timeout 60 wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d "$path_before" /f \
      >/dev/null 2>&1
  else
    timeout 60 wine reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1 || true
  fi
  if [ -n "$settings" ] && [ -d "$work/settings" ]; then
    rm -rf "$settings" && cp -a "$work/settings" "$settings"
  fi
}
# A test that failed half-way leaves no installation for the next run to find.
cleanup() {
  [ -n "$window_pid" ] && kill "$window_pid" 2>/dev/null
  [ -n "$folder" ] && [ -f "$folder/uninstall.exe" ] && Uninstall
  [ -n "$settings" ] && RestoreUser
  rm -rf "$work"
}
trap cleanup EXIT

# What the prefix holds: every file outside the temporary folders (where the uninstaller runs a
# copy of itself, which Windows too leaves for the next start), and every key of both hives.
Snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path '*/Temp' -prune -o -print | sort) >"$work/$1.files"
  for hive in HKEY_CURRENT_USER HKEY_LOCAL_MACHINE; do
    timeout 120 wine regedit /E "Z:${work//\//\\}\\$1.$hive.reg" "$hive" >/dev/null 2>&1 ||
      fail "regedit could not export $hive"
    # Keys, not values: wine keeps times and window places of its own in values. Nor wine's own
    # keys of the session and of each display it meets.
    iconv -f UTF-16LE -t UTF-8 "$work/$1.$hive.reg" | tr -d '\r' | grep '^\[' |
      grep -v -e '^\[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video\\' \
        -e '^\[HKEY_CURRENT_USER\\Software\\Wine\\' | sort
  done >"$work/$1.keys"
}
RegistryValue() { timeout 60 wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | grep -F "$2"; }

local_data=$(timeout 60 wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
folder=$(timeout 60 winepath -u "$local_data\\Programs\\Image Generator" 2>/dev/null)
start_menu=$(timeout 60 winepath -u \
  "$(timeout 60 wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)
[ -f "$folder/uninstall.exe" ] && Uninstall
Snapshot before

timeout 180 wine "$(Windows "$setup")" /S /ASSOCIATE >/dev/null 2>&1 || fail "the silent install failed"

# Installed: the zip's files, the uninstaller, the Start-menu entry and the keys under HKCU.
(cd "$folder" 2>/dev/null && ls | sort) >"$work/installed" || fail "nothing in $folder"
(unzip -Z1 "${setup%-setup.exe}.zip" | sed 's|^[^/]*/||' | grep .; echo uninstall.exe) | sort >"$work/expected"
diff "$work/expected" "$work/installed" || fail "the installed files are not the zip's"
[ -f "$start_menu/Image Generator.lnk" ] || fail "no Start-menu entry in $start_menu"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\ImageGenerator'
RegistryValue "$uninstall_key" DisplayVersion | grep -q "$version" || fail "no uninstall entry"
RegistryValue "$uninstall_key" QuietUninstallString | grep -qi 'uninstall.exe" /S' ||
  fail "no quiet uninstall command"
RegistryValue 'HKCU\Software\Classes\.txt\OpenWithProgids' ImageGenerator.ImageList >/dev/null ||
  fail "the window is not offered for .txt files"
timeout 60 wine reg query 'HKCU\Software\Classes\ImageGenerator.ImageList\shell\open\command' /ve \
  2>/dev/null | grep -qiF 'imagegen.exe" "%1"' || fail "no command to open a list file"
Snapshot installed
if comm -13 "$work/before.keys" "$work/installed.keys" | grep -i '^\[HKEY_LOCAL_MACHINE'; then
  fail "the per-user install wrote the keys above under HKLM"
fi

# The installed window opens, and closes when asked as Windows asks (WM_CLOSE).
timeout 90 wine "$(Windows "$folder/imagegen.exe")" >/dev/null 2>&1 &
window_pid=$!
window=""
for _ in $(seq 300); do
  window=$(xdotool search --onlyvisible --name '^KT5428B/KT5428C' 2>/dev/null | head -n1) &&
    [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "the installed window did not open"
timeout 60 wine taskkill /IM imagegen.exe >/dev/null 2>&1 || true
wait "$window_pid" || fail "the installed window did not close when asked"
window_pid=""

Uninstall || fail "the silent uninstall failed"
Snapshot after
if ! diff "$work/before.files" "$work/after.files" >"$work/files.diff"; then
  cat "$work/files.diff" >&2
  fail "files left behind or lost (above)"
fi
if ! diff "$work/before.keys" "$work/after.keys" >"$work/keys.diff"; then
  cat "$work/keys.diff" >&2
  fail "registry keys left behind or lost (above)"
fi

# The command line on the user's Path, when chosen: after what the user has there, and taken off
# again by the uninstaller, which leaves the rest as it was.
UserPath() { RegistryValue 'HKCU\Environment' Path | sed 's/^.*REG_[A-Z_]*[[:space:]]*//'; }
PathIs() { local path; path=$(UserPath); [ "${path,,}" = "${1,,}" ]; }  # Windows ignores case
path_before=$(UserPath || true)
app_data=$(timeout 60 wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
settings=$(timeout 60 winepath -u "$app_data\\imagegen" 2>/dev/null)
[ -d "$settings" ] && cp -a "$settings" "$work/settings"
timeout 60 wine reg add 'HKCU\Environment' /v Path /t REG_EXPAND_SZ /d 'C:\mine' /f >/dev/null 2>&1 ||
  fail "could not set the user's Path"
timeout 180 wine "$(Windows "$setup")" /S /PATH >/dev/null 2>&1 || fail "the install with /PATH failed"
install_folder=$(Windows "$folder")
PathIs "C:\mine;$install_folder" || fail "the Path is '$(UserPath)', not C:\mine;$install_folder"
# A second install adds it no second time.
timeout 180 wine "$(Windows "$setup")" /S /PATH >/dev/null 2>&1 || fail "the second install failed"
PathIs "C:\mine;$install_folder" || fail "a second install made the Path '$(UserPath)'"

# Settings of the user's own: a silent uninstall keeps them.
mkdir -p "$settings" && echo kept >"$settings/installer-test"
Uninstall || fail "the silent uninstall failed"
PathIs 'C:\mine' || fail "the uninstaller left the Path as '$(UserPath)'"
[ -f "$settings/installer-test" ] || fail "a silent uninstall removed the user's settings"

# With /REMOVESETTINGS they go; a Path of the program's folder alone goes as a whole.
timeout 60 wine reg delete 'HKCU\Environment' /v Path /f >/dev/null 2>&1 || true
timeout 180 wine "$(Windows "$setup")" /S /PATH >/dev/null 2>&1 || fail "the third install failed"
PathIs "$install_folder" || fail "the Path is '$(UserPath)', not $install_folder alone"
Uninstall /REMOVESETTINGS || fail "the silent uninstall with /REMOVESETTINGS failed"
[ -e "$settings" ] && fail "/REMOVESETTINGS left $settings"
UserPath >/dev/null && fail "the uninstaller left a Path value of '$(UserPath)'"
RestoreUser
settings=""

echo "Installer under wine: installed for this user alone, the window opened, uninstalled without a trace;"
echo "the Path added and taken off again, the settings kept through a silent uninstall and removed when asked"
