#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package Kalindo needs to build, run, test, benchmark and fuzz, and the pinned
# third-party content data (content/data/*/package.json, through npm ci).
# Idempotent: when everything is present it only checks and prints nothing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

# What the installed program needs at run time (the Debian package depends on these).
RUNTIME_PACKAGES=(
  libqt6widgets6 libqt6svg6 libqt6charts6 qt6-image-formats-plugins
  libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-image-2.0-0 libfluidsynth3 timgm6mb-soundfont
  libpng16-16 libinih1 libsqlite3-0 libespeak-ng1 espeak-ng-data librsvg2-2 libsoxr0
  fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-dejavu-core fonts-sil-andika xdg-utils xdg-user-dirs
)
# What building needs on top (compilers, headers, the data converters).
BUILD_PACKAGES=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev qt6-charts-dev libqt6opengl6-dev
  libpng-dev zlib1g-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev libfluidsynth-dev
  libinih-dev libespeak-ng-dev librsvg2-dev libsqlite3-dev libsoxr-dev
  espeak-ng librsvg2-bin opencc nodejs
)
# What the tests, benchmarks and fuzzers need.
TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-xserver-utils imagemagick trayer openbox dbus-x11
  sox desktop-file-utils appstream lintian
  fp-utils xchm libxcb1-dev
  clang clang-format libclang-rt-14-dev
  python3
  # The Debian source package and its installation in a fresh chroot.
  debhelper dpkg-dev fakeroot debootstrap
  # Screen-reader names through AT-SPI, Wayland under weston, Qt's own translations.
  python3-pyatspi at-spi2-core weston qt6-wayland qt6-translations-l10n
  # A week of play under a fake date, and its PDF report read back.
  faketime poppler-utils
)

missing=()
for p in "${RUNTIME_PACKAGES[@]}" "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Debian's nodejs comes without its client; a nodejs that bundles npm conflicts with Debian's npm.
command -v npm >/dev/null || missing+=(npm)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Pinned content data: each group under content/data/ has a package.json and its lock file. npm ci
# runs only when the installed tree does not match the lock file.
for lock in "$here"/content/data/*/package-lock.json; do
  [ -e "$lock" ] || continue
  group=$(dirname "$lock")
  installed="$group/node_modules/.package-lock.json"
  stamp="$group/node_modules/.kalindo-lock"
  if [ -e "$installed" ] && [ -e "$stamp" ] && cmp -s "$lock" "$stamp"; then
    continue
  fi
  echo "Installing content data: $(basename "$group")"
  (cd "$group" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null)
  cp "$lock" "$stamp"
done
