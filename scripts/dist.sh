#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the source tarball kalindo_<version>.orig.tar.xz, and beside it the unpacked tree
# kalindo-<version>/ with debian/, ready for `dpkg-buildpackage -us -uc`. The tarball carries the
# third-party data already converted (content/data/carried/, the list the build writes to
# carried-data.txt), so building from it needs neither the network nor node.
#   scripts/dist.sh [OUTPUT_DIR]      (default dist-source/; the build folder is $KALINDO_BUILD_DIR or build/)
set -euo pipefail
umask 022
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/dist-source}
build=${KALINDO_BUILD_DIR:-$here/build}
# The converted data comes from an ordinary build of this tree.
KALINDO_BUILD_DIR=$build "$here/scripts/build.sh" >/dev/null
version=$(sed -n 's/^project(Kalindo VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || { echo "dist.sh: no version in CMakeLists.txt" >&2; exit 1; }
list=$build/carried-data.txt
[ -s "$list" ] || { echo "dist.sh: $list is missing or empty" >&2; exit 1; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
tree=$out/kalindo-$version
rm -rf "$tree"
mkdir -p "$tree"
# Every file git knows, as it is in the working tree; debian/ goes into the Debian part, not the tarball.
(cd "$here" && git ls-files -z --cached --others --exclude-standard -- . ':!:debian' ':!:dist-source' |
  while IFS= read -r -d '' f; do if [ -e "$f" ] || [ -L "$f" ]; then printf '%s\0' "$f"; fi; done |
  tar --null -T - -cf -) | tar -xf - -C "$tree"
carried=$tree/content/data/carried
mkdir -p "$carried"
while IFS= read -r entry; do
  [ -n "$entry" ] || continue
  if [ ! -e "$build/run/$entry" ]; then echo "dist.sh: the build has no $entry" >&2; exit 1; fi
  (cd "$build/run" && cp -a --parents "$entry" "$carried/")
done <"$list"
cp "$list" "$carried/carried-data.txt"
# Reproducible: one date, one owner, sorted names.
stamp=$(cd "$here" && git log -1 --format=%ct 2>/dev/null || date +%s)
tar --sort=name --mtime="@$stamp" --owner=0 --group=0 --numeric-owner -C "$out" -cf - "kalindo-$version" |
  xz -T2 -9 >"$out/kalindo_$version.orig.tar.xz"
cp -a "$here/debian" "$tree/debian"
echo "$out/kalindo_$version.orig.tar.xz"
echo "$tree"
