#!/usr/bin/env bash
# Cross-builds the Ogg Vorbis libraries for Windows, static, from Debian's own source packages
# at the versions the Linux build uses: libogg, libvorbis (with vorbisfile and vorbisenc) and
# Tremor (libvorbisidec). The sources come through a private apt setup inside the build folder
# (a deb-src entry for each archive the machine already uses); the system's apt setup is never
# changed. The built prefix is kept in BUILD/codecs/, named by the source versions and the
# compiler's, so a second run, or a build after a change of ours, costs nothing.
#
#   scripts/build_windows_codecs.sh BUILD   prints the prefix's path as its last line
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?give the build folder}
host=x86_64-w64-mingw32

scripts/install_packages.sh g++-mingw-w64-x86-64-posix make dpkg-dev xz-utils \
  libogg-dev libvorbis-dev libvorbisidec-dev >&2

version_of() { dpkg-query -W -f='${Version}' "$1"; }
ogg=$(version_of libogg-dev)
vorbis=$(version_of libvorbis-dev)
tremor=$(version_of libvorbisidec-dev)
compiler=$($host-gcc -dumpfullversion)
key=$(echo "ogg-$ogg.vorbis-$vorbis.tremor-$tremor.gcc-$compiler" | tr -c 'A-Za-z0-9.+\n-' '_')
codecs=$(mkdir -p "$build/codecs" && cd "$build/codecs" && pwd)
prefix="$codecs/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# The private apt setup: deb-src lines for the archives of the system's deb lines, its own lists
# and cache, and no lock on the system's.
apt="$codecs/apt"
mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
python3 - >"$apt/sources.list" <<'EOF'
import glob, os
def one_line(path):
    for line in open(path):
        words = line.split()
        if words and words[0] == "deb":
            print("deb-src " + " ".join(words[1:]))
def deb822(path):
    for block in open(path).read().split("\n\n"):
        fields = {}
        for line in block.splitlines():
            if line.startswith("#") or ":" not in line:
                continue
            name, value = line.split(":", 1)
            fields[name.strip()] = value.strip()
        if "deb" not in fields.get("Types", "").split() or fields.get("Enabled", "yes") == "no":
            continue
        signed = fields.get("Signed-By", "")
        option = f"[signed-by={signed}] " if signed.startswith("/") else ""
        for uri in fields.get("URIs", "").split():
            for suite in fields.get("Suites", "").split():
                print(f"deb-src {option}{uri} {suite} {fields.get('Components', '')}")
if os.path.exists("/etc/apt/sources.list"):
    one_line("/etc/apt/sources.list")
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    one_line(path)
for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    deb822(path)
EOF
apt_options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=/nonexistent"
  -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o "Debug::NoLocking=1"
  -o "APT::Sandbox::User=root")
timeout 600 apt-get "${apt_options[@]}" -q update >&2

sources="$codecs/sources"
rm -rf "$sources" "$prefix"
mkdir -p "$sources" "$prefix"

# Unpacks a source package into $sources/NAME: with Debian's changes where all its files come;
# where the archive answers without the Debian part, the upstream tarball alone, after its
# checksum is held against the package's description.
fetch() {
  local package=$1 version=$2 dsc upstream
  (cd "$sources" && timeout 600 apt-get "${apt_options[@]}" -q source --download-only \
    "$package=$version" >&2) || true
  dsc=$(ls "$sources/${package}_${version#*:}.dsc")
  if (cd "$sources" && dpkg-source -x "$dsc" "$package" >&2 2>/dev/null); then return; fi
  upstream=$(sed -n '/^Checksums-Sha256:/,/^[A-Z]/p' "$dsc" | awk '/orig\.tar/ {print $1 "  " $3}')
  [ -n "$upstream" ] || { echo "no upstream tarball of $package $version" >&2; exit 1; }
  (cd "$sources" && sha256sum -c - <<<"$upstream" >&2)
  mkdir -p "$sources/$package"
  tar -xf "$sources/$(awk '{print $2}' <<<"$upstream")" -C "$sources/$package" --strip-components=1
  echo "note: $package $version built from its upstream tarball; the archive did not give" \
    "Debian's part" >&2
}
fetch libogg "$ogg"
fetch libvorbis "$vorbis"
fetch libvorbisidec "$tremor"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"
configure_and_install() {
  (cd "$sources/$1" && shift && ./configure --host=$host --prefix="$prefix" --disable-shared \
    --enable-static "$@" >&2 && make -j"$(nproc)" >&2 && make install >&2)
}
configure_and_install libogg
configure_and_install libvorbis --with-ogg="$prefix" --disable-docs --disable-examples \
  --disable-oggtest

# Tremor: its library sources as its Makefile.am lists them, without autotools.
tremor_sources=(mdct.c block.c window.c synthesis.c info.c floor1.c floor0.c vorbisfile.c
  res012.c mapping0.c registry.c codebook.c sharedbook.c)
mkdir -p "$sources/tremor-build" "$prefix/include/tremor"
for source in "${tremor_sources[@]}"; do
  $host-gcc -O2 -DNDEBUG -I"$sources/libvorbisidec" -I"$prefix/include" \
    -c "$sources/libvorbisidec/$source" -o "$sources/tremor-build/${source%.c}.o"
done
$host-ar rcs "$prefix/lib/libvorbisidec.a" "$sources/tremor-build"/*.o
cp "$sources/libvorbisidec"/{ivorbiscodec.h,ivorbisfile.h,config_types.h} "$prefix/include/tremor/"

# Their licences, for the zip.
for package in libogg libvorbis libvorbisidec; do
  mkdir -p "$prefix/share/licenses/$package"
  cp "$sources/$package/COPYING" "$prefix/share/licenses/$package/COPYING"
done
touch "$prefix/.complete"
rm -rf "$sources"
echo "$prefix"
