#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package as a distribution and a family would meet it: the source tarball (scripts/dist.sh),
# dpkg-buildpackage -us -uc with no network, lintian --pedantic, then the two packages installed in a
# fresh Debian 12 chroot and both programs run there by an ordinary user under Xvfb, with screenshots
# to look at. Needs root (debootstrap, chroot, unshare) and the Debian mirror for the chroot.
#   scripts/package-check.sh [WORK_DIR]     (default /tmp/kalindo-package-check; an existing chroot
#                                            there is reused)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/kalindo-package-check}
mkdir -p "$work"
work=$(cd "$work" && pwd)
root=$work/chroot

echo "== source and offline build"
rm -rf "$work/source"
"$here/scripts/dist.sh" "$work/source" >/dev/null
tree=$(ls -d "$work"/source/kalindo-*/ | head -n 1)
(cd "$tree" && DEB_BUILD_OPTIONS=parallel=${KALINDO_JOBS:-6} unshare --net dpkg-buildpackage -us -uc) \
  >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; exit 1; }
echo "== lintian --pedantic"
lintian --pedantic -I -E "$work"/source/kalindo_*.changes | tee "$work/lintian.txt"
if grep -qE '^[EWIPX]: ' "$work/lintian.txt"; then echo "lintian has findings" >&2; exit 1; fi

echo "== a fresh bookworm chroot"
if [ ! -x "$root/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian >"$work/debootstrap.log" 2>&1
fi
mkdir -p "$root/tmp/debs"
rm -f "$root"/tmp/debs/*.deb
cp "$work"/source/kalindo_*_amd64.deb "$work"/source/kalindo-data_*_all.deb "$root/tmp/debs/"
mountpoint -q "$root/proc" || mount --bind /proc "$root/proc"
trap 'umount "$root/proc" 2>/dev/null || true' EXIT
chroot "$root" /bin/sh -c 'export DEBIAN_FRONTEND=noninteractive; apt-get update -qq &&
  apt-get install -y -qq --reinstall /tmp/debs/*.deb xvfb xdotool x11-utils imagemagick openbox' \
  >"$work/install.log" 2>&1 || { tail -30 "$work/install.log"; exit 1; }
chroot "$root" /bin/sh -c 'id child >/dev/null 2>&1 || useradd -m -s /bin/sh child'

echo "== both programs as a user under Xvfb"
cat >"$root/tmp/run-as-child.sh" <<'EOF'
#!/bin/sh
export HOME=/home/child XDG_RUNTIME_DIR=/tmp/runtime-child DISPLAY=:77 SDL_AUDIODRIVER=dummy
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
out=/tmp/shots && mkdir -p $out
Xvfb :77 -screen 0 1280x800x24 -nolisten tcp >$out/xvfb.log 2>&1 & xvfb=$!
sleep 2
openbox >/dev/null 2>&1 & wm=$!
sleep 1
kalindo --version >$out/version.txt 2>&1
kalindo >$out/kalindo.log 2>&1 & app=$!
sleep 10; import -window root $out/menu.png
xdotool key Tab; sleep 0.5; xdotool key Return; sleep 4; import -window root $out/subject.png
xdotool key Down; sleep 0.4; xdotool key space; sleep 6; import -window root $out/activity.png
xdotool key Escape; sleep 1; xdotool key Escape; sleep 1
kalindo-parents >$out/parents.log 2>&1 & parents=$!
sleep 8; import -window root $out/parents.png
kill $parents $app $wm; sleep 1; kill $xvfb
EOF
chmod 755 "$root/tmp/run-as-child.sh"
rm -rf "$root/tmp/shots"
timeout 180 chroot "$root" su child -c /tmp/run-as-child.sh
cat "$root/tmp/shots/version.txt"
ls "$root"/tmp/shots/*.png
echo "Look at the screenshots above: the menu, 看图识物, 认识动物 and 家长中心."
