#!/usr/bin/env bash
# Builds the libraries the browser build links, once, with Emscripten, from the Debian sources of the
# versions the desktop build uses (Emscripten's own ports download their sources while building).
# Everything lands below build/web/deps: src/ (the unpacked sources), prefix/ (headers, libraries
# and CMake configs) and a stamp per library, so a second run does nothing.
#   tools/web_deps.sh            # called by tools/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD/build/web/deps"
src="$root/src" prefix="$root/prefix" downloads="$root/downloads"
mkdir -p "$src" "$prefix/lib" "$prefix/include" "$downloads"
export NODE_PATH=/usr/share/nodejs  # emcc's own scripts need acorn from Debian's node modules
jobs="$(nproc)"

# A private list of the archive's source entries: the machine's own apt setup is left as it is.
apt_dir="$root/apt"
mkdir -p "$apt_dir/lists/partial"
if [ ! -f "$apt_dir/sources.list" ]; then
  . /etc/os-release
  {
    echo "deb-src http://deb.debian.org/debian $VERSION_CODENAME main"
    echo "deb-src http://deb.debian.org/debian-security $VERSION_CODENAME-security main"
  } >"$apt_dir/sources.list"
fi
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=-" -o "Dir::State::Lists=$apt_dir/lists")

# Unpacks Debian source package $1 (with Debian's patches) into src/$1, fetching it when needed.
unpack() {
  local package="$1"
  [ -d "$src/$package" ] && return 0
  if ! ls "$downloads/${package}_"*.dsc >/dev/null 2>&1; then
    [ -f "$apt_dir/updated" ] || { apt-get "${apt_options[@]}" update -qq && touch "$apt_dir/updated"; }
    (cd "$downloads" && apt-get "${apt_options[@]}" source --download-only "$package" >/dev/null 2>&1)
  fi
  dpkg-source --no-check -x "$(ls "$downloads/${package}_"*.dsc | head -n1)" "$src/$package" >/dev/null
}

# Builds and installs a CMake project: $1 the source package, then its CMake options.
cmake_build() {
  local package="$1"
  shift
  [ -f "$root/$package.done" ] && return 0
  unpack "$package"
  echo "web deps: building $package" >&2
  emcmake cmake -S "$src/$package" -B "$src/$package/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" "$@" >"$root/$package.log" 2>&1
  cmake --build "$src/$package/build-web" -j "$jobs" >>"$root/$package.log" 2>&1
  cmake --install "$src/$package/build-web" >>"$root/$package.log" 2>&1
  touch "$root/$package.done"
}

cmake_build box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
cmake_build fmtlib -DFMT_TEST=OFF -DFMT_DOC=OFF
cmake_build spdlog -DSPDLOG_FMT_EXTERNAL=ON -DSPDLOG_BUILD_EXAMPLE=OFF -DSPDLOG_BUILD_TESTS=OFF
cmake_build nlohmann-json3 -DJSON_BuildTests=OFF
cmake_build glm -DGLM_TEST_ENABLE=OFF -DBUILD_TESTING=OFF
cmake_build tweeny -DTWEENY_BUILD_EXAMPLES=OFF -DTWEENY_BUILD_DOCUMENTATION=OFF
# Threads stay off: the page need not be cross-origin isolated.
cmake_build libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# The game synthesises its sounds: no decoder is needed.
cmake_build libsdl2-mixer -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF
cmake_build freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SQLite: its one-file form is generated on this machine (tclsh), then compiled for the browser.
if [ ! -f "$root/sqlite3.done" ]; then
  unpack sqlite3
  echo "web deps: building sqlite3" >&2
  mkdir -p "$src/sqlite3/amalgamation"
  (cd "$src/sqlite3/amalgamation" && ../configure --disable-tcl >"$root/sqlite3.log" 2>&1 && make sqlite3.c >>"$root/sqlite3.log" 2>&1)
  emcc -O2 -c "$src/sqlite3/amalgamation/sqlite3.c" -o "$src/sqlite3/amalgamation/sqlite3.o" -DSQLITE_THREADSAFE=0 \
    -DSQLITE_OMIT_LOAD_EXTENSION >>"$root/sqlite3.log" 2>&1
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$src/sqlite3/amalgamation/sqlite3.o"
  cp "$src/sqlite3/amalgamation/sqlite3.h" "$prefix/include/"
  touch "$root/sqlite3.done"
fi

# Header-only: stb's image writer.
if [ ! -f "$root/libstb.done" ]; then
  unpack libstb
  mkdir -p "$prefix/include/stb"
  cp "$src/libstb/"stb_*.h "$prefix/include/stb/"
  touch "$root/libstb.done"
fi
