#!/usr/bin/env bash
# Builds the Debian package sovrek_<version>_<arch>.deb and runs the distribution's checks on
# it (desktop-file-validate, appstreamcli, lintian) where they are installed, printing what
# they find. Their findings do not fail the script; a failed build does.
#   scripts/package.sh [BUILD_DIR]   (default build-package, a Release build)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build-package}"
BUILD_TYPE="${SOVREK_PACKAGE_BUILD_TYPE:-Release}"

"$ROOT/scripts/install-deps.sh"
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
# A package build leaves out the tests, benchmarks and fuzz targets. Warnings do not stop it. The compiler and linker flags are Debian's, hardening included.
export DEB_BUILD_MAINT_OPTIONS="hardening=+all"
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
CFLAGS="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_CXX_FLAGS="$CXXFLAGS" -DCMAKE_C_FLAGS="$CFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS" \
  -DSOVREK_BUILD_TESTS=OFF -DSOVREK_WERROR=OFF "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
(cd "$BUILD" && cpack -G DEB >/dev/null)

DEB="$(ls -t "$BUILD"/sovrek_*.deb | head -n 1)"
echo "package: $DEB"

check() { # name, command...
  local name="$1"; shift
  if ! command -v "$1" >/dev/null; then
    echo "== $name: not installed, skipped"
    return
  fi
  echo "== $name"
  "$@" 2>&1 || true
}
check desktop-file-validate desktop-file-validate "$ROOT/res/sovrek.desktop"
check "appstreamcli validate" appstreamcli validate --no-net \
  "$BUILD/share/metainfo/org.example.sovrek.metainfo.xml"
check lintian lintian --display-info --tag-display-limit 0 "$DEB"
