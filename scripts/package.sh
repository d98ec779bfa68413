#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package kalindo_<version>-1_<arch>.deb from the ordinary build (installing what is
# missing first) and checks it with lintian. The package lands in dist-packages/ (or $1).
#   scripts/package.sh [OUTPUT_DIR]
set -euo pipefail
# The package's files and folders get the usual modes even from an account whose umask is 002.
umask 022
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/dist-packages}
build=${KALINDO_BUILD_DIR:-$here/build}
"$here/scripts/setup.sh"
command -v lintian >/dev/null || { echo "lintian is missing: run scripts/setup.sh" >&2; exit 1; }
KALINDO_BUILD_DIR=$build "$here/scripts/build.sh"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
deb=$(ls -t "$out"/kalindo_*.deb | head -n 1)
echo "$deb"
# Errors fail the package; warnings are shown for the packager to judge.
lintian --fail-on error "$deb"
