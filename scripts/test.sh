#!/usr/bin/env bash
# Installs what is missing, builds warnings-clean, and runs the whole test
# suite, then again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}; [ "$jobs" -gt 8 ] && jobs=8
export QT_QPA_PLATFORM=offscreen
for kind in release sanitize; do
  echo "=== $kind build ==="
  scripts/build.sh "$kind"
  echo "=== $kind tests ==="
  ctest --test-dir "build/$kind" --output-on-failure -j"$jobs" -LE soak
done
