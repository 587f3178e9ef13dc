#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's two commands on a fresh Debian system made with mmdebstrap (--variant=apt with git,
# make, and passwd for its users), from the Debian archive this machine's apt is configured with:
#   1. a user on the system without sudo runs `make run` and gets the one apt-get command to run
#      as root; then sudo is installed and another user may use it;
#   2. a user with sudo runs `make run` (the game builds and starts; with no desktop it says so),
#      then `make test`, each installing its own packages through sudo;
#   3. root runs `make test` in a clone of its own, then `make run` under Xvfb (the game stays up);
#   4. on a second fresh system the package `make test` built installs with
#      --no-install-recommends, the game starts under Xvfb as a user, and purging it leaves
#      nothing behind outside that user's home.
# It prints the packages each step installed and how long it took.
#   bash .ci/fresh-debian.sh [SUITE]      (SUITE: trixie by default, or bookworm; needs root)
set -euo pipefail

suite=${1:-trixie}
repo=$(cd "$(dirname "$0")/.." && pwd)
[ "$(id -u)" -eq 0 ] || { echo ".ci/fresh-debian.sh: needs root (mmdebstrap, chroot)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || { echo ".ci/fresh-debian.sh: needs mmdebstrap (bash scripts/setup.sh ci)" >&2; exit 2; }

# The first Debian archive apt here uses, else Debian's own.
mirror=$(sed -n 's/^URIs: *\(http[^ ]*debian\/*\)$/\1/p; s/^deb \(http[^ ]*debian\/*\) .*/\1/p' \
  /etc/apt/sources.list.d/*.sources /etc/apt/sources.list 2>/dev/null | grep -v security | head -n 1) || true
mirror=${mirror:-http://deb.debian.org/debian}

work=$(mktemp -d "/var/tmp/velmora-$suite.XXXXXX")
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    kept=$(mktemp -d "/var/tmp/velmora-$suite-logs.XXXXXX")
    cp "$work"/*.log "$kept"/ 2>/dev/null || true
    echo ".ci/fresh-debian.sh: the logs are kept in $kept" >&2
  fi
  for system in "$work"/system "$work"/player-system; do
    for mount in proc sys dev; do umount -l "$system/$mount" 2>/dev/null || true; done
  done
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

started=$SECONDS
step() { printf '\n=== %s (%ds since the start)\n' "$*" $((SECONDS - started)); }
fail() { echo ".ci/fresh-debian.sh: $*" >&2; exit 1; }

# Runs a command in a system as root or as a user, with /proc, /sys and /dev of this machine.
enter() {
  local system=$1 user=$2
  shift 2
  if ! mountpoint -q "$system/proc"; then
    mount -t proc proc "$system/proc"
    mount --rbind /sys "$system/sys"
    mount --rbind /dev "$system/dev"
    cp /etc/resolv.conf "$system/etc/resolv.conf"
  fi
  if [ "$user" = root ]; then
    chroot "$system" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 bash -c "$*"
  else
    chroot "$system" runuser -l "$user" -c "$*"
  fi
}
count() { enter "$1" root "dpkg-query -W -f='\${Status}\n' | grep -c 'install ok installed'"; }
megabytes() { enter "$1" root "dpkg-query -W -f='\${Installed-Size}\n' | awk '{ k += \$1 } END { print int(k / 1024) }'"; }

step "making a fresh Debian $suite from $mirror"
mmdebstrap --quiet --variant=apt --include=git,make,passwd "$suite" "$work/base" "$mirror"
echo "127.0.1.1 $(hostname)" >>"$work/base/etc/hosts"
# This machine's time zone: without one, weston 10 (Debian 12) loses the error of a failed bind
# while it logs it, and serves its X display where an X server of this machine already is (a
# chroot shares the machine's abstract sockets, not its /tmp and the display locks there); the
# game's window then went to that other server.
if [ -e /etc/localtime ]; then cp -L /etc/localtime "$work/base/etc/localtime"; fi
# This machine's own trust anchors, where its Debian would keep them: Debian's ca-certificates
# takes them into the system's store when a package brings it in, as on this machine, and
# Node.js (npm) and git read that store. A proxy on the way to the npm registry may need them.
if [ -d /usr/local/share/ca-certificates ]; then
  mkdir -p "$work/base/usr/local/share/ca-certificates"
  cp -a /usr/local/share/ca-certificates/. "$work/base/usr/local/share/ca-certificates/"
fi
cp -a "$work/base" "$work/system"
cp -a "$work/base" "$work/player-system"
system=$work/system
enter "$system" root "useradd --create-home --shell /bin/bash guest"
for home in /home/guest /root; do
  git clone --quiet "$repo" "$system$home/velmora"
done
enter "$system" root "chown -R guest: /home/guest/velmora"
echo "$(count "$system") packages"

step "a user on a system without sudo: make run"
if enter "$system" guest "cd velmora && make run" >"$work/guest.log" 2>&1; then
  cat "$work/guest.log"; fail "make run went through without root"
fi
grep -x 'scripts/setup.sh: .* as root, run: apt-get update && apt-get install -y --no-install-recommends .*' \
  "$work/guest.log" || { cat "$work/guest.log"; fail "no instruction to run as root"; }

step "sudo and a user who may use it"
enter "$system" root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -qq -y sudo >/dev/null
  useradd --create-home --shell /bin/bash --groups sudo player
  echo 'player ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/player && chmod 440 /etc/sudoers.d/player"
git clone --quiet "$repo" "$system/home/player/velmora"
enter "$system" root "chown -R player: /home/player/velmora"
base_count=$(count "$system") base_size=$(megabytes "$system")
echo "$base_count packages, $base_size MB"

step "a user with sudo: make run"
enter "$system" player "cd velmora && make run JOBS=${JOBS:-$(nproc)}" >"$work/run.log" 2>&1 || true
tail -n 3 "$work/run.log"
grep -q 'with sudo' "$work/run.log" || fail "setup did not say it uses sudo"
[ -x "$system/home/player/velmora/build/velmora" ] || { cat "$work/run.log"; fail "make run built no game"; }
run_count=$(count "$system")
echo "make run installed $((run_count - base_count)) packages, $(($(megabytes "$system") - base_size)) MB"

step "a user with sudo: make test"
enter "$system" player "cd velmora && make test JOBS=${JOBS:-$(nproc)}" >"$work/player-test.log" 2>&1 ||
  { tail -n 60 "$work/player-test.log"; fail "make test failed for a user with sudo"; }
grep -E '^[0-9]+% tests passed' "$work/player-test.log"
test_count=$(count "$system")
echo "make test installed $((test_count - base_count)) packages in all, $(($(megabytes "$system") - base_size)) MB"
[ $((2 * (run_count - base_count))) -lt $((test_count - base_count)) ] ||
  fail "make run installed $((run_count - base_count)) packages, not fewer than half of make test's $((test_count - base_count))"

step "root: make test"
enter "$system" root "cd /root/velmora && make test JOBS=${JOBS:-$(nproc)}" >"$work/root-test.log" 2>&1 ||
  { tail -n 60 "$work/root-test.log"; fail "make test failed as root"; }
grep -E '^[0-9]+% tests passed' "$work/root-test.log"

# Runs a command with an X server of its own: its exit status, or 124 if it was still running
# after 15 seconds.
under_xvfb() {
  echo "display=\$(mktemp); Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>\$display & server=\$!;
    sleep 2; DISPLAY=:\$(cat \$display) SDL_AUDIODRIVER=dummy timeout 15 $*; status=\$?; kill \$server; exit \$status"
}

step "root: make run under Xvfb"
status=0
enter "$system" root "cd /root/velmora && $(under_xvfb make run)" >"$work/root-run.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/root-run.log"; fail "the game did not stay up under Xvfb (status $status)"; }
echo "the game ran until it was stopped after 15 s"

step "the package on a fresh system: install, play, purge"
deb=$(ls "$system"/home/player/velmora/build/deb/velmora_*_amd64.deb)
cp "$deb" "$work/player-system/tmp/velmora.deb"
fresh=$work/player-system
enter "$fresh" root "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends xvfb >/dev/null
  useradd --create-home --shell /bin/bash player"
snapshot() {
  enter "$fresh" root "find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /home/player \
    -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/cache -o -path /var/log \) -prune -o -print | sort"
}
snapshot >"$work/before"
before=$(count "$fresh")
enter "$fresh" root "DEBIAN_FRONTEND=noninteractive apt-get install -qq -y --no-install-recommends /tmp/velmora.deb >/dev/null"
echo "the package and what it depends on: $(($(count "$fresh") - before)) packages"
ls -l "$deb" | awk '{ print "the package: " $5 " bytes" }'
status=0
enter "$fresh" player "$(under_xvfb /usr/games/velmora)" >"$work/play.log" 2>&1 || status=$?
[ "$status" -eq 124 ] || { cat "$work/play.log"; fail "the installed game did not stay up under Xvfb (status $status)"; }
# Inside the system: the player's data/ links to the installed files by absolute paths.
enter "$fresh" player "test -s .local/share/velmora/data/properties.xml" || fail "the game did not run from the player's folder"
enter "$fresh" root "DEBIAN_FRONTEND=noninteractive apt-get purge -qq -y --autoremove velmora >/dev/null"
snapshot >"$work/after"
diff "$work/before" "$work/after" || fail "purging left files behind"
echo "purged: nothing left outside the player's home"

step "done on Debian $suite"
