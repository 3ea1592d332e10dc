#!/usr/bin/env bash
# Installs every Debian package Sovrek needs to build, test and run.
# Idempotent: when everything is present it returns at once.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6svg6
  libavcodec-dev libavformat-dev libavutil-dev libswscale-dev ffmpeg
  xvfb xauth xdotool x11-apps imagemagick socat
  libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev xxd
  clang-format openbox x11-utils libx11-dev libpugixml-dev nlohmann-json3-dev
  python3 poppler-utils
  dpkg-dev fakeroot lintian appstream desktop-file-utils
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n fonts-nanum
  # The fuzz targets, which the test run builds too: clang, libFuzzer's runtime
  # (libclang_rt.fuzzer) and a compiler cache for that second build.
  clang libclang-rt-14-dev ccache
  # The accessibility bridge the window tests on a real X server reach (a session bus).
  at-spi2-core dbus-x11
)
for arg in "$@"; do
  case "$arg" in
    --fuzz) ;; # once the only way to get clang; kept for callers that still pass it
    *) echo "usage: scripts/install-deps.sh" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}" >&2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
