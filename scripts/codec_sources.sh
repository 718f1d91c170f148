# Shared by the scripts that build codec libraries from Debian's source packages: a private
# apt setup inside the build folder (the system's is never changed), the fetching of a source
# package, and libvorbis compiled with one recipe on every system. Sourced, not run.

# The build named KEY in BUILD/codecs/: sets codecs (that folder, absolute) and prefix; when
# that build is complete already, prints the prefix and ends the calling script.
use_cached_prefix() {
  local key
  key=$(echo "$2" | tr -c 'A-Za-z0-9.+\n-' '_')
  codecs=$(mkdir -p "$1/codecs" && cd "$1/codecs" && pwd)
  prefix="$codecs/$key"
  if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
  fi
}

# The private apt setup in FOLDER/apt: deb-src lines for the archives of the system's deb lines,
# its own lists and cache, and no lock on the system's. Sets apt_options.
open_private_apt() {
  local apt="$1/apt"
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
}

# Unpacks a source package into $sources/NAME. Where the archive leaves out a file the
# description lists (a signature of the upstream tarball, say), dpkg-source refuses it: then the
# tarballs that came are held against the description's checksums, and Debian's patches applied
# to the upstream tarball by hand; with no Debian part at all, the upstream tarball alone.
fetch() {
  local package=$1 version=$2 dsc upstream debian patch level
  (cd "$sources" && timeout 600 apt-get "${apt_options[@]}" -q source --download-only \
    "$package=$version" >&2) || true
  dsc=$(ls "$sources/${package}_${version#*:}.dsc")
  if (cd "$sources" && dpkg-source -x "$dsc" "$package" >&2 2>/dev/null); then return; fi
  checksum_of() { sed -n '/^Checksums-Sha256:/,/^[A-Z]/p' "$dsc" | awk -v m="$1" '$3 ~ m {print $1 "  " $3}'; }
  upstream=$(checksum_of 'orig\.tar\.[a-z0-9]+$')
  [ -n "$upstream" ] || { echo "no upstream tarball of $package $version" >&2; exit 1; }
  (cd "$sources" && sha256sum -c - <<<"$upstream" >&2)
  rm -rf "${sources:?}/$package"
  mkdir -p "$sources/$package"
  tar -xf "$sources/$(awk '{print $2}' <<<"$upstream")" -C "$sources/$package" --strip-components=1
  debian=$(checksum_of 'debian\.tar\.[a-z0-9]+$')
  if [ -n "$debian" ] && [ -f "$sources/$(awk '{print $2}' <<<"$debian")" ]; then
    (cd "$sources" && sha256sum -c - <<<"$debian" >&2)
    tar -xf "$sources/$(awk '{print $2}' <<<"$debian")" -C "$sources/$package"
    if [ -f "$sources/$package/debian/patches/series" ]; then
      while read -r patch level; do
        [ -n "$patch" ] && [ "${patch#\#}" = "$patch" ] || continue
        patch -d "$sources/$package" ${level:--p1} -s <"$sources/$package/debian/patches/$patch" >&2
      done <"$sources/$package/debian/patches/series"
    fi
    echo "note: $package $version unpacked by hand; the archive left out a file it lists" >&2
    return
  fi
  echo "note: $package $version built from its upstream tarball; the archive did not give" \
    "Debian's part" >&2
}

# The recipe of libvorbis and Tremor below; a change of it is a new cache key.
vorbis_recipe=recipe3

# Compiles libvorbis, libvorbisenc and libvorbisfile from SOURCE into PREFIX/lib and its headers
# into PREFIX/include, with the compiler CC and the archiver AR, the same flags on every system
# and without its configure, which picks other flags for each (-ffast-math on Linux alone).
# Its os.h takes, for Windows, floor(x + 0.5) for rint and sqrt(a*a + b*b) for hypot; the same
# forms here on every system, so that Linux and Windows encode to the same bytes (the system
# libraries' rint and hypot are not bound to agree). No -ffast-math: on Linux it would let glibc
# hand over vector forms of exp and log with other roundings. -O3 without it reorders no
# arithmetic, so the bytes stay those of -O2, and encoding takes about a tenth less time.
#   build_vorbis CC AR SOURCE PREFIX [CFLAGS...]
build_vorbis() {
  local cc=$1 ar=$2 source=$3 prefix=$4 object
  shift 4
  local build="$source/imagegen-build"
  mkdir -p "$build" "$prefix/lib" "$prefix/include/vorbis"
  cat >>"$source/lib/os.h" <<'OS'

/* Added by imagegen's build: Windows's forms on every system, for the same bytes everywhere. */
#undef rint
#define rint(x) (floor((x)+0.5f))
#undef FAST_HYPOT
#define FAST_HYPOT(a, b) sqrt((a)*(a) + (b)*(b))
OS
  local library=(mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1
    floor0 res0 mapping0 registry codebook sharedbook lookup bitrate)
  for object in "${library[@]}" vorbisenc vorbisfile; do
    $cc -O3 -fsigned-char -DNDEBUG -I"$source/include" -I"$source/lib" "$@" \
      -c "$source/lib/$object.c" -o "$build/$object.o"
  done
  rm -f "$prefix/lib"/libvorbis{,enc,file}.a
  local objects=()
  for object in "${library[@]}"; do objects+=("$build/$object.o"); done
  $ar rcs "$prefix/lib/libvorbis.a" "${objects[@]}"
  $ar rcs "$prefix/lib/libvorbisenc.a" "$build/vorbisenc.o"
  $ar rcs "$prefix/lib/libvorbisfile.a" "$build/vorbisfile.o"
  cp "$source/include/vorbis"/{codec.h,vorbisenc.h,vorbisfile.h} "$prefix/include/vorbis/"
  # For libraries built after it that look for it with pkg-config.
  mkdir -p "$prefix/lib/pkgconfig"
  local name
  for name in vorbis vorbisenc vorbisfile; do
    printf '%s\n' "prefix=$prefix" "Name: $name" "Description: $name" "Version: 1.3.7" \
      "Requires: ogg$([ $name = vorbis ] || echo ', vorbis')" \
      "Libs: -L\${prefix}/lib -l$name$([ $name = vorbis ] && echo ' -lm')" \
      "Cflags: -I\${prefix}/include" >"$prefix/lib/pkgconfig/$name.pc"
  done
}

# Compiles Tremor, the integer decoder, from SOURCE into PREFIX/lib/libvorbisidec.a and its
# headers into PREFIX/include/tremor: its library sources as its Makefile.am lists them, without
# autotools. Its inverse MDCT and codebook loops are most of a decode: -O3 with unrolled loops
# decodes about a tenth faster than -O2. Integer arithmetic only, so the decoded samples are
# the same whatever the flags or the system.
#   build_tremor CC AR SOURCE PREFIX [CFLAGS...]
build_tremor() {
  local cc=$1 ar=$2 source=$3 prefix=$4 object
  shift 4
  local build="$source/imagegen-build" objects=()
  mkdir -p "$build" "$prefix/lib" "$prefix/include/tremor"
  for object in mdct block window synthesis info floor1 floor0 vorbisfile res012 mapping0 \
    registry codebook sharedbook; do
    $cc -O3 -funroll-loops -DNDEBUG -I"$source" "$@" -c "$source/$object.c" -o "$build/$object.o"
    objects+=("$build/$object.o")
  done
  rm -f "$prefix/lib/libvorbisidec.a"
  $ar rcs "$prefix/lib/libvorbisidec.a" "${objects[@]}"
  cp "$source"/{ivorbiscodec.h,ivorbisfile.h,config_types.h} "$prefix/include/tremor/"
}
