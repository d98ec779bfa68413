#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package builds from the build folder, lintian finds no error in it, it carries the
# program folder and the desktop files, and apt can resolve everything it depends on.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0 passed=0
check() {  # check NAME COMMAND...
  local name=$1; shift
  if output=$("$@" 2>&1); then passed=$((passed + 1)); echo "ok   $name"
  else failed=$((failed + 1)); echo "FAIL $name"; echo "$output" | tail -40 | sed 's/^/     /'; fi
}
# A run directory built under a desktop account's umask 002 has group-writable files: the package
# must not carry that over.
chmod g+w "$build/run/kaln.dat"
check "cpack builds the package" bash -c "cd '$build' && cpack -G DEB -B '$out'"
deb=$(ls "$out"/kalindo_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then echo "0 passed, $((failed + 1)) failed"; exit 1; fi
check "lintian reports no error" lintian --fail-on error "$deb"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/kalindo ./usr/lib/kalindo/kalindo ./usr/share/kalindo/kaln.dat ./usr/lib/kalindo/dtsj.dll \
            ./usr/share/applications/io.kalindo.Kalindo.desktop ./usr/share/metainfo/io.kalindo.Kalindo.metainfo.xml \
            ./usr/share/icons/hicolor/scalable/apps/io.kalindo.Kalindo.svg ./usr/share/man/man1/kalindo.1.gz; do
  check "package holds $path" grep -q " $path\( \|$\)" <<<"$contents"
done
check "no file or folder is writable by anyone but its owner" bash -c "! grep -E '^[-d](....w|.......w)' <<<\"\$1\"" _ "$contents"
check "nothing refers to the build machine" bash -c "! dpkg-deb --fsys-tarfile '$deb' | strings | grep -q '$build/run'"
check "apt resolves its dependencies" apt-get install -s -q "$deb"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
