#!/usr/bin/env bash
# check.sh ASSEMBLY DOCUMENTATION: compiles DocCheck.cs and runs it on an
# assembly and the Quorlc.xml that mcs -doc wrote for it; fails, naming each
# gap, when a public member lacks a <param>, <returns>, <value> or
# <exception> it needs. The build of the assembly runs it right after mcs.
set -euo pipefail
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mcs -warnaserror -r:System.Xml.Linq.dll -out:"$work/DocCheck.exe" "$here/DocCheck.cs"
if ! mono "$work/DocCheck.exe" "$1" "$2" >"$work/gaps"; then
  sed "s|^|$2: |" "$work/gaps" >&2
  exit 1
fi
