#!/usr/bin/env bash
# The page's figures, in headless Chromium: from choosing a fixture in
# quorlc-inspector.html to its header report showing, against the whole
# process of the release tool on the same file, run by run; and the memory
# the browser takes above what it held while it saves the listing of 64 MiB
# of code, both ways the page saves it; and the time from "Open folder…" to
# the first and the last row for folders of 300, 2,000 and 10,000 scripts,
# after a baseline page's when QUORLC_BASELINE_PAGE names one (for instance
# one built from an earlier commit). Builds the page (web preset), the
# release tool and the fixtures first.
# Not part of CI: its figures depend on the machine.
#
#   bench/web.sh [RUNS]    5 runs of each by default
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench-release"
cd "$root"

cmake --preset web >/dev/null
cmake --build --preset web
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQUORLC_BUILD_TESTS=OFF -DQUORLC_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target quorlc-script quorlc_make_fixtures

fixtures="$build/fixtures"
if [ ! -f "$fixtures/fixtures.tsv" ] || [ "$build/bench/quorlc_make_fixtures" -nt "$fixtures/fixtures.tsv" ]; then
  rm -rf "$fixtures"
  "$build/bench/quorlc_make_fixtures" "$fixtures"
fi
[ -d web/node_modules/playwright-core ] || (cd web && npm ci --no-audit --no-fund)

node bench/web_report_time.mjs "${1:-5}" "$build/quorlc-script" "$fixtures/code-64m.script" "$fixtures/code-4m.script"
node bench/web_listing_memory.mjs build/web/quorlc-inspector.html "$build/quorlc-script" "$fixtures/code-64m.script"
node bench/web_folder.mjs "$build/quorlc-script" "$fixtures/realistic.script" \
  ${QUORLC_BASELINE_PAGE:+"$QUORLC_BASELINE_PAGE"} build/web/quorlc-inspector.html
# 500 chosen scripts given a role in one step, in place, against the time to
# read them, after the baseline page's when one is named.
node bench/web_roles.mjs "$build/quorlc-script" "$fixtures/realistic.script" \
  ${QUORLC_BASELINE_PAGE:+"$QUORLC_BASELINE_PAGE"} build/web/quorlc-inspector.html
# The same folders through the browser's folder chooser, File System Access
# removed.
node bench/web_folder_input.mjs "$build/quorlc-script" "$fixtures/realistic.script" build/web/quorlc-inspector.html
