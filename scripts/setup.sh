#!/usr/bin/env bash
# Installs every Debian package Kalindo needs to build, run, test, benchmark and fuzz.
# Idempotent: when everything is present it only checks and prints nothing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6svg6
  libpng-dev zlib1g-dev
  libsdl2-dev libsdl2-mixer-dev libsdl2-image-dev
  libfluidsynth3 timgm6mb-soundfont
  libinih-dev
  fonts-noto-cjk fonts-arphic-uming fonts-arphic-ukai fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils x11-xserver-utils imagemagick trayer openbox dbus-x11
  sox
  fp-utils xchm xdg-utils libxcb1-dev
  clang libclang-rt-14-dev
  python3
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
