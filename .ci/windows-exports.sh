#!/usr/bin/env bash
# Fails unless a Windows DLL exports the C interface alone (quorlc_*, at
# least one) and, when a module-definition file is given, unless that lists
# exactly the DLL's exports, under the names the DLL exports them.
# Usage: windows-exports.sh OBJDUMP DLL [DEF]
set -euo pipefail
objdump=$1 dll=$2 def=${3:-}

exports=$("$objdump" -p "$dll" | sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/s/^[[:space:]]*\[ *[0-9]*\] //p' | sort)
status=0
others=$(grep -v '^quorlc_' <<<"$exports" || true)
if [ -z "$exports" ] || [ -n "$others" ]; then
  echo "$dll: exports other than quorlc_*, or none: $(tr '\n' ' ' <<<"$others")" >&2
  status=1
fi
if [ -n "$def" ]; then
  listed=$(sed -n '/^EXPORTS/,$s/^[[:space:]]\{1,\}\([^[:space:]@]*\).*/\1/p' "$def" | sort)
  if [ "$listed" != "$exports" ]; then
    echo "$def: does not list exactly the exports of $dll:" >&2
    diff <(echo "$exports") <(echo "$listed") >&2 || true
    status=1
  fi
fi
[ "$status" = 0 ] && echo "$dll: $(wc -l <<<"$exports") exports, all quorlc_*${def:+, as $def lists them}"
exit $status
