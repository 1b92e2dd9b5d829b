#!/usr/bin/env bash
# Writes the README's pictures of the page, web/inspector*.png (wide and
# phone-sized, light and dark): the browser test of the page's accessibility
# takes them from the real page once that state has passed its checks.
# Needs the page (cmake --preset web && cmake --build --preset web) and the
# default build, whose tool the tests compare with.
set -euo pipefail
cd "$(dirname "$0")"
[ -d node_modules/playwright-core ] || npm ci --no-audit --no-fund
QUORLC_SCREENSHOTS="$PWD" node --test --test-name-pattern='axe' tests/access.test.mjs
