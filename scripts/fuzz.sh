#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz, then runs each one: first over
# its seed corpus in fuzz/corpus/<name>/ and what earlier runs added in
# build/fuzz/corpus/<name>/, then for SECONDS of fuzzing (0: the corpus only).
# Exits non-zero on any crash, leak, hang or sanitizer report; the input that
# caused it is kept in build/fuzz/artifacts/. Prints the runs of each target.
#
#   bash scripts/fuzz.sh SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "usage: $0 SECONDS" >&2; exit 2; }

# The fuzz build's own packages, beside what the station needs.
scripts/setup.sh
fuzz_packages=(clang libclang-rt-14-dev)
missing=()
for p in "${fuzz_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo=sudo
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get install -y -q "${missing[@]}" || { $sudo apt-get update -q && $sudo apt-get install -y -q "${missing[@]}"; }
fi

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}; [ "$jobs" -gt 8 ] && jobs=8
build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELOR_FUZZ=ON \
  -DVANTELOR_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs"

export QT_QPA_PLATFORM=offscreen
# The settings files of each input go to memory when it can: a disk's sync per
# written file would make the targets that write them a hundred times slower.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/artifacts"
failed=()
summary=()
for exe in "$build"/fuzz/fuzz_*; do
  [ -x "$exe" ] && [ -f "$exe" ] || continue
  name=$(basename "$exe"); name=${name#fuzz_}
  seeds=fuzz/corpus/$name
  work=$build/corpus/$name
  mkdir -p "$work" "$seeds"
  log=$build/$name.log
  limit=(-max_total_time="$seconds")
  [ "$seconds" -eq 0 ] && limit=(-runs=0)
  echo "=== fuzz $name (${seconds}s) ==="
  status=0
  "$exe" "${limit[@]}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" "$work" "$seeds" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  corpus=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -1 || true)
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:|invariant broken' "$log"; then
    failed+=("$name")
    tail -60 "$log"
    summary+=("$name: FAILED after ${runs:-?} runs (log $log, input in $build/artifacts/)")
  else
    summary+=("$name: ${runs:-0} runs, ${corpus:-corp: ?}")
  fi
done
echo "=== fuzz summary (${seconds}s a target) ==="
printf '%s\n' "${summary[@]}"
[ ${#failed[@]} -eq 0 ]
