#!/usr/bin/env bash
# Kills the tool at random moments while it saves a 16 MiB script, 50 times on
# Linux (SIGKILL) and, given a 64-bit Windows build, 50 times under wine64
# (SIGKILL to the Windows program's process, as Task Manager or a closed
# console ends it). After each kill the folder must hold the script alone,
# with its old role or its new one: no temporary file, no damaged script.
# The moments are drawn from a fixed seed over the time an undisturbed save
# takes, so the runs are the same from one CI run to the next.
#
#   kill-saves.sh [BUILD [WINDOWS_BUILD]]   default: build/default, no Windows run
#
# BUILD must hold (or be able to build) quorlc-script and the test program
# quorlc_noise_script. LINUX_TOOL or WINDOWS_TOOL, when set, name another
# program to kill in place of the build's (to count what an older one leaves).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
windows_build=${2:-}
saves=50
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

cmake --build "$build" --target quorlc-script quorlc_noise_script >/dev/null
checker="$PWD/$build/quorlc-script"
linux_tool=${LINUX_TOOL:-$checker}

work=$(mktemp -d "$PWD/$build/kill-saves.XXXXXX")
cleanup() {
  rm -rf "$work"
  if [ -n "$windows_build" ]; then "$wineserver" -k >/dev/null 2>&1 || true; fi
}
trap cleanup EXIT
"$build/tests/quorlc_noise_script" "$work/original.qcs" 16

# Milliseconds that an undisturbed save takes with the command given: the
# shorter of two, as the first may also start the system's services (Wine's).
save_time() {
  local best=0
  for _ in 1 2; do
    cp "$work/original.qcs" "$work/timed.qcs"
    local start
    start=$(date +%s%N)
    "$@" "$work/timed.qcs" --setscoutid >/dev/null
    local took=$((($(date +%s%N) - start) / 1000000))
    if [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$best"
}

# Kills `saves` saves made with the command given, each after a random part
# of `span` milliseconds, and counts what was left beside the script.
kill_run() {
  local label=$1 span=$2
  shift 2
  local folder="$work/$label"
  mkdir "$folder"
  cp "$work/original.qcs" "$folder/big.qcs"
  local roles=(scout tank) options=(--setscoutid --settankid)
  local role=$("$checker" "$folder/big.qcs" --role) leftovers=0 damaged=0 finished=0
  RANDOM=27
  for ((i = 0; i < saves; i++)); do
    local next=$((i % 2))
    "$@" "$folder/big.qcs" "${options[next]}" >/dev/null 2>&1 &
    local pid=$!
    local wait_ms=$((RANDOM * span / 32767))
    sleep "$((wait_ms / 1000)).$(printf '%03d' $((wait_ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then :; else finished=$((finished + 1)); fi
    wait "$pid" 2>/dev/null || true
    local others
    others=$(find "$folder" -mindepth 1 ! -name big.qcs)
    if [ -n "$others" ]; then
      leftovers=$((leftovers + 1))
      echo "$label: save $((i + 1)) left $(echo "$others" | xargs -n1 basename | tr '\n' ' ')" >&2
      find "$folder" -mindepth 1 ! -name big.qcs -delete
    fi
    local now
    now=$("$checker" "$folder/big.qcs" --role 2>/dev/null || echo damaged)
    if [ "$now" != "$role" ] && [ "$now" != "${roles[next]}" ]; then
      damaged=$((damaged + 1))
      echo "$label: save $((i + 1)) left the script $now" >&2
      cp "$work/original.qcs" "$folder/big.qcs"
      now=$("$checker" "$folder/big.qcs" --role)
    fi
    role=$now
  done
  echo "$label: $saves saves killed within ${span} ms ($finished had ended first):" \
    "$leftovers left a temporary file, $damaged left the script damaged"
  [ "$leftovers" -eq 0 ] && [ "$damaged" -eq 0 ]
}

status=0
# The nameless new file is only made where the file system makes them.
if python3 -c 'import os, sys; os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY))' "$work" 2>/dev/null; then
  echo "linux: the folder's file system makes nameless files"
else
  echo "linux: the folder's file system makes no nameless files: the saves use a named temporary file"
fi
kill_run linux "$(save_time "$linux_tool")" "$linux_tool" || status=1

if [ -n "$windows_build" ]; then
  windows_tool=${WINDOWS_TOOL:-$PWD/$windows_build/quorlc-script.exe}
  export WINEPREFIX="$PWD/$windows_build/wineprefix" WINEDEBUG=-all
  unset DISPLAY
  mkdir -p "$WINEPREFIX"
  "$wineserver" -k >/dev/null 2>&1 || true
  "$wineserver" -p
  "$wine" wineboot --init </dev/null >/dev/null 2>&1
  # The wine64 loader becomes the Windows program's process, so the kill
  # ends the program itself; wineserver then closes its handles.
  kill_run wine "$(save_time "$wine" "$windows_tool")" "$wine" "$windows_tool" || status=1
fi
exit $status
