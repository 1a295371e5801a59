#!/usr/bin/env bash
# Runs the panel's browser test: installs its npm packages when they are
# missing (npm ci, from package-lock.json), then node's test runner.
set -euo pipefail
cd "$(dirname "$0")"
if [ ! -d node_modules ]; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test panel.test.mjs
