#!/usr/bin/env bash
# Packs the programs built in BUILD_DIR into a .deb with CPack and checks it without
# installing it: the files a user needs are in it, no player firmware is, its version is the
# programs' own, its dependencies were computed, and lintian finds no error.
#   scripts/check_deb.sh BUILD_DIR
set -euo pipefail
build=${1:?"usage: scripts/check_deb.sh BUILD_DIR (a configured and built tree)"}

rm -rf "$build/packages"
(cd "$build" && cpack >/dev/null)
deb=$(find "$build/packages" -maxdepth 1 -name 'imagegen_*.deb')
[ -n "$deb" ] || { echo "check_deb: cpack made no imagegen_*.deb in $build/packages" >&2; exit 1; }

failed=0
fail() { echo "check_deb: $*" >&2; failed=1; }

contents=$(dpkg-deb -c "$deb")
for path in usr/bin/imagegen usr/bin/imagegen-cli \
  usr/share/applications/imagegen.desktop usr/share/mime/packages/imagegen.xml \
  usr/share/icons/hicolor/scalable/apps/imagegen.svg \
  usr/share/icons/hicolor/16x16/apps/imagegen.png \
  usr/share/icons/hicolor/48x48/apps/imagegen.png \
  usr/share/icons/hicolor/256x256/apps/imagegen.png \
  usr/share/man/man1/imagegen.1.gz usr/share/man/man1/imagegen-cli.1.gz \
  usr/share/doc/imagegen/README.md usr/share/doc/imagegen/copyright \
  usr/share/doc/imagegen/changelog.gz; do
  grep -q " \./$path\$" <<<"$contents" || fail "$path is missing from $deb"
done

# The chip's player firmware is not ours to ship: no file of it, whatever its name, and none
# built into the programs.
firmware=$(grep -E '(rp_spi|rp_nand)[^/]*$|/firmware/' <<<"$contents" || true)
[ -z "$firmware" ] || fail "$deb holds player firmware: $firmware"
"$build/cli/imagegen-cli" --version | grep -q '^No player firmware built in' ||
  fail "imagegen-cli was built with player firmware, which the package must not hold"

# The desktop entry opens a list file given to it, and names the list files' type, which the
# package defines.
entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/imagegen.desktop)
grep -qx 'Exec=imagegen %f' <<<"$entry" || fail "the desktop entry does not open a file (%f)"
grep -qx 'MimeType=application/x-imagegen-list;' <<<"$entry" ||
  fail "the desktop entry names no MIME type for image list files"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/mime/packages/imagegen.xml |
  grep -q 'type="application/x-imagegen-list"' || fail "the package defines no type for list files"

version=$(dpkg-deb --field "$deb" Version)
cli_version=$("$build/cli/imagegen-cli" --version | head -n1)
[ "$cli_version" = "imagegen-cli $version" ] ||
  fail "the package is version $version, but imagegen-cli --version says '$cli_version'"
dpkg-deb --field "$deb" Depends | grep -q libqt6widgets6 ||
  fail "the dependencies were not computed (no libqt6widgets6 in Depends)"
dpkg-deb --field "$deb" Depends | grep -qw flashrom ||
  fail "the package does not depend on flashrom, which burn and read-chip run"

# lintian warns on stderr when it runs as root, which is what CI does; that is not a finding.
lintian --fail-on error "$deb" 2> >(grep -v 'running with root privileges' >&2) ||
  fail "lintian reports errors on $deb"

((failed == 0)) || exit 1
echo "Package checked: $deb"
