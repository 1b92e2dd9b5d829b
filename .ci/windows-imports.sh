#!/usr/bin/env bash
# Fails when a Windows program imports a DLL that not every Windows has, such
# as a compiler runtime or zlib1.dll that a user would have to find.
# Usage: windows-imports.sh OBJDUMP PROGRAM.exe
set -euo pipefail
objdump=$1 program=$2

# System DLLs only: the kernel, the C runtime every Windows ships, and the
# other parts of the system API.
allowed='^(kernel32|msvcrt|user32|advapi32|shell32|ole32|ws2_32|ntdll)\.dll$'

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "$program: no import table found" >&2; exit 1; }
status=0
while read -r dll; do
  if ! grep -qiE "$allowed" <<<"$dll"; then
    echo "$program imports $dll, which is not part of every Windows" >&2
    status=1
  fi
done <<<"$imports"
echo "$program imports: $(tr '\n' ' ' <<<"$imports")"
exit $status
