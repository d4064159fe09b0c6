#!/usr/bin/env bash
# Makes the MinGW-w64 prefix that the Windows build links against: Qt's qtbase (Core, Gui,
# Widgets, PrintSupport, Test), OpenSSL's libcrypto, libsodium, ICU with its data and SQLCipher
# with OpenSSL crypto, each built from Debian's own source package of this machine's release.
# Installs the cross compilers, Wine and the build tools it needs (as root or with sudo).
#
# Everything goes into a cache folder outside the work tree, QELVORO_WINDOWS_CACHE (default
# /var/cache/qelvoro-windows): src/ and build/ per library, the prefix in prefix/. Each library
# is one step with a stamp in stamps/: a run that stops resumes at the step it stopped in, and
# a run after a finished one does nothing. Qt takes most of the time: an hour or more of CPU.
# Arguments, when given, name the libraries to build (say, qtbase alone while the others build
# in a second run).
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD
cache=${QELVORO_WINDOWS_CACHE:-/var/cache/qelvoro-windows}
prefix=$cache/prefix
jobs=$(nproc)
host=x86_64-w64-mingw32
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

mkdir -p "$cache"/{src,build,stamps} "$prefix"

# Runs step $1 (a function) unless its stamp says it finished.
step() {
  if [ -e "$cache/stamps/$1" ]; then
    echo "== $1: done before"
    return
  fi
  echo "== $1"
  "$1"
  touch "$cache/stamps/$1"
}

packages() {
  local wanted=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
                mingw-w64-tools wine64 nsis xvfb zip dpkg-dev cmake ninja-build perl tcl autoconf
                automake libtool pkg-config qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
                fonts-noto-cjk)
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${wanted[@]}"
}

# The tests run under Wine as on a Chinese Windows (code page 936), which Wine takes from a
# Chinese locale of the system.
chinese_locale() {
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq locales
  $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
}

# apt-get source needs deb-src entries: the same archives as this machine's Debian entries.
source_entries() {
  local list=/etc/apt/sources.list.d/qelvoro-deb-src.sources
  . /etc/os-release
  if apt-get source --print-uris -qq hostname >/dev/null 2>&1; then
    return
  fi
  # The deb822 entries of this release, their type changed to deb-src.
  awk -v codename="$VERSION_CODENAME" '
    BEGIN { RS = ""; ORS = "\n\n" }
    $0 ~ ("Suites:[^\n]*" codename) && /Types:[^\n]*deb/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }
  ' /etc/apt/sources.list.d/*.sources 2>/dev/null | $sudo tee "$list.new" >/dev/null
  # One-line entries of this release, the same way.
  grep -hE "^deb [^#]*[[:space:]]$VERSION_CODENAME([-[:space:]]|$)" /etc/apt/sources.list 2>/dev/null |
    sed 's/^deb /deb-src /' | $sudo tee "${list%.sources}.list" >/dev/null || true
  $sudo mv "$list.new" "$list"
  $sudo apt-get update -qq
}

# Unpacks Debian's source package $1 into src/ and prints its folder. The newest version whose
# files the archives still hold is taken (a security update's files may be gone already).
unpack() {
  local dir version
  dir=$(find "$cache/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    for version in $(apt-cache showsrc "$1" | awk '/^Version:/ { print $2 }' | sort -rV); do
      (cd "$cache/src" && apt-get source -qq "$1=$version" >/dev/null 2>&1) && break
    done
    dir=$(find "$cache/src" -maxdepth 1 -type d -name "$1-[0-9]*" | head -1)
  fi
  [ -n "$dir" ] || { echo "no source of $1 could be fetched" >&2; return 1; }
  echo "$dir"
}

openssl() {
  local src
  src=$(unpack openssl)
  rm -rf "$cache/build/openssl" && cp -a "$src" "$cache/build/openssl"
  cd "$cache/build/openssl"
  ./Configure mingw64 --cross-compile-prefix=$host- --prefix="$prefix" --libdir=lib shared no-tests >/dev/null
  make -s -j"$jobs" build_libs >/dev/null
  make -s install_dev install_runtime_libs >/dev/null
  cd "$project"
}

libsodium() {
  local src
  src=$(unpack libsodium)
  rm -rf "$cache/build/libsodium" && cp -a "$src" "$cache/build/libsodium"
  cd "$cache/build/libsodium"
  autoreconf -fi >/dev/null 2>&1
  ./configure -q --host=$host --prefix="$prefix" --disable-static
  make -s -j"$jobs" >/dev/null
  make -s install >/dev/null
  cd "$project"
}

# ICU cross-builds against a native build of the same source (its tools make the data).
icu() {
  local src
  src=$(unpack icu)
  rm -rf "$cache/build/icu-native" "$cache/build/icu"
  mkdir -p "$cache/build/icu-native" "$cache/build/icu"
  cd "$cache/build/icu-native"
  "$src/source/configure" -q --disable-tests --disable-samples
  make -s -j"$jobs" >/dev/null
  cd "$cache/build/icu"
  "$src/source/configure" -q --host=$host --with-cross-build="$cache/build/icu-native" \
    --prefix="$prefix" --disable-tests --disable-samples
  make -s -j"$jobs" >/dev/null
  make -s install >/dev/null
  cd "$project"
}

# SQLCipher's configure builds the Unix OS layer unless it is told the target's executables end
# in .exe; its build tools (lemon, mkkeywordhash) are native and keep no suffix (BEXE=).
sqlcipher() {
  local src
  src=$(unpack sqlcipher)
  rm -rf "$cache/build/sqlcipher" && mkdir -p "$cache/build/sqlcipher"
  cd "$cache/build/sqlcipher"
  config_TARGET_EXEEXT=.exe "$src/configure" -q --host=$host --prefix="$prefix" --disable-tcl \
    --enable-tempstore=yes --disable-readline \
    CFLAGS="-O2 -DSQLITE_HAS_CODEC -DSQLCIPHER_CRYPTO_OPENSSL -I$prefix/include" \
    LDFLAGS="-L$prefix/lib" LIBS="-lcrypto"
  make -s -j"$jobs" BEXE= >/dev/null
  make -s BEXE= install >/dev/null
  cd "$project"
}

# qtbase for win32-g++, with this machine's Qt (the same version) as the host tools.
qtbase() {
  local src
  src=$(unpack qt6-base)
  rm -rf "$cache/build/qtbase" && mkdir -p "$cache/build/qtbase"
  cmake -S "$src" -B "$cache/build/qtbase" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$project/scripts/windows-toolchain.cmake" \
    -DQELVORO_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_icu=OFF -DFEATURE_xml=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF -DFEATURE_system_zlib=OFF \
    -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_libpng=OFF -DFEATURE_system_jpeg=OFF >"$cache/build/qtbase-configure.log"
  cmake --build "$cache/build/qtbase" -j"$jobs" >"$cache/build/qtbase-build.log"
  cmake --install "$cache/build/qtbase" >/dev/null
}

# Arguments name the steps to run (after the first two); default: all, in order.
libraries=(openssl libsodium icu sqlcipher qtbase)
[ $# -gt 0 ] && libraries=("$@")
step packages
step chinese_locale
step source_entries
for library in "${libraries[@]}"; do
  step "$library"
done
echo "Windows prefix ready: $prefix"
