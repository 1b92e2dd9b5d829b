#!/usr/bin/env bash
# Writes web/inspector.png, the README's picture of the page: the browser
# test of a multi-file drop takes it from the real page once its checks pass.
# Needs the page (cmake --preset web && cmake --build --preset web) and the
# default build, whose tool the test compares with.
set -euo pipefail
cd "$(dirname "$0")"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund
QUORLC_SCREENSHOT="$PWD/inspector.png" node --test tests/files.test.mjs
