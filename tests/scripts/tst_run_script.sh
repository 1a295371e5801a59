#!/usr/bin/env bash
# scripts/run.sh builds the station and the simulated unit only, and starts
# the station in a working folder outside the work tree. cmake and
# dpkg-query are stand-ins on PATH: cmake records what it is asked to build
# and lays down a station that records where it ran and with what.
set -euo pipefail
repo=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin" "$tmp/home"

cat >"$tmp/bin/cmake" <<'FAKE'
#!/usr/bin/env bash
echo "cmake $*" >>"$FAKE_LOG"
if [ "$1" = --build ]; then
  mkdir -p "$2/app"
  cat >"$2/app/vantelor" <<'STATION'
#!/usr/bin/env bash
echo "ran in $PWD with $*" >>"$FAKE_LOG"
: >VANTELOR.BIN
STATION
  chmod +x "$2/app/vantelor"
fi
FAKE
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$tmp/bin/dpkg-query"
chmod +x "$tmp/bin/cmake" "$tmp/bin/dpkg-query"

fail() { echo "FAIL: $*" >&2; echo "--- log:" >&2; cat "$FAKE_LOG" >&2; exit 1; }
export FAKE_LOG=$tmp/log PATH=$tmp/bin:$PATH VANTELOR_BUILD_ROOT=$tmp/build HOME=$tmp/home
unset XDG_STATE_HOME VANTELOR_WORKDIR
before=$(ls -A "$repo")

# Without arguments: the two programs built, the station on the simulated unit in ~/.local/state/vantelor.
: >"$FAKE_LOG"
bash "$repo/scripts/run.sh" 2>"$tmp/err" || fail "run.sh exited $?"
grep -qx "cmake --build $tmp/build/release -j[0-9]* --target vantelor vantelor-sim" "$FAKE_LOG" ||
  fail "not built as the station and the simulated unit alone"
[ "$(grep -c '^cmake --build' "$FAKE_LOG")" = 1 ] || fail "more than one build"
grep -qx "ran in $tmp/home/.local/state/vantelor with --simulate --connect" "$FAKE_LOG" ||
  fail "the station did not run in ~/.local/state/vantelor on the simulated unit"
[ -f "$tmp/home/.local/state/vantelor/VANTELOR.BIN" ] || fail "the settings file is not in the working folder"
grep -q "runs in $tmp/home/.local/state/vantelor" "$tmp/err" || fail "run.sh does not say where the station runs"

# XDG_STATE_HOME and VANTELOR_WORKDIR move the folder; arguments go to the station.
: >"$FAKE_LOG"
XDG_STATE_HOME=$tmp/state bash "$repo/scripts/run.sh" --port /dev/ttyUSB0 2>/dev/null || fail "run.sh exited $?"
grep -qx "ran in $tmp/state/vantelor with --port /dev/ttyUSB0" "$FAKE_LOG" || fail "XDG_STATE_HOME not followed"
: >"$FAKE_LOG"
VANTELOR_WORKDIR=$tmp/site bash "$repo/scripts/run.sh" 2>/dev/null || fail "run.sh exited $?"
grep -qx "ran in $tmp/site with --simulate --connect" "$FAKE_LOG" || fail "VANTELOR_WORKDIR not followed"

[ "$(ls -A "$repo")" = "$before" ] || fail "run.sh left files in the repository root"
echo "PASS"
