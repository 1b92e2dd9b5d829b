#!/usr/bin/env bash
# Kills the tool at random moments while it saves a 16 MiB script, 50 times on
# Linux (SIGKILL) and, given a 64-bit Windows build, 50 times under wine64
# (SIGKILL to the Windows program's process, as Task Manager ends it), then
# closes its console 10 times (the terminal that Wine makes the program's
# console goes, as when the window is closed). After each end the folder
# must hold the script alone, with its old role or its new one: no temporary
# file, no damaged script.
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

# Ends the save with process id $1 after a random part of $2 milliseconds;
# true when it was still running.
kill_save() {
  local wait_ms=$((RANDOM * $2 / 32767))
  sleep "$((wait_ms / 1000)).$(printf '%03d' $((wait_ms % 1000)))"
  kill -KILL "$1" 2>/dev/null
}

# Runs the command given in a terminal of its own (a tmux server of this
# run's own), which Wine makes the program's console, and closes the terminal
# after a random part of $1 milliseconds; true when the program was still
# running. $2 is the saved file, whose name only that program's command holds.
close_console() {
  local span=$1 file=$2 socket="quorlc-kill-saves-$$"
  shift 2
  tmux -L "$socket" new-session -d -x 80 -y 25 "$(printf '%q ' "$@"); touch $(printf '%q' "$work/ended")"
  local wait_ms=$((RANDOM * span / 32767))
  sleep "$((wait_ms / 1000)).$(printf '%03d' $((wait_ms % 1000)))"
  local running=0
  [ -e "$work/ended" ] || running=1
  tmux -L "$socket" kill-server 2>/dev/null || true
  # The program goes once Wine sees its console gone.
  for _ in $(seq 100); do
    pgrep -f "$file" >/dev/null || break
    sleep 0.1
  done
  rm -f "$work/ended"
  [ "$running" -eq 1 ]
}

# Makes `count` saves with the command given, each ended by `how` (kill or
# close) at a random moment within `span` milliseconds, and counts what was
# left beside the script.
end_run() {
  local label=$1 how=$2 count=$3 span=$4
  shift 4
  local folder="$work/$label"
  mkdir "$folder"
  cp "$work/original.qcs" "$folder/big.qcs"
  local roles=(scout tank) options=(--setscoutid --settankid)
  local role=$("$checker" "$folder/big.qcs" --role) leftovers=0 damaged=0 finished=0
  RANDOM=27
  for ((i = 0; i < count; i++)); do
    local next=$((i % 2))
    if [ "$how" = kill ]; then
      "$@" "$folder/big.qcs" "${options[next]}" >/dev/null 2>&1 &
      local pid=$!
      kill_save "$pid" "$span" || finished=$((finished + 1))
      wait "$pid" 2>/dev/null || true
    else
      close_console "$span" "$folder/big.qcs" "$@" "$folder/big.qcs" "${options[next]}" || finished=$((finished + 1))
    fi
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
  echo "$label: $count saves ended ($how) within ${span} ms ($finished had ended first):" \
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
end_run linux kill "$saves" "$(save_time "$linux_tool")" "$linux_tool" || status=1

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
  span=$(save_time "$wine" "$windows_tool")
  end_run wine kill "$saves" "$span" "$wine" "$windows_tool" || status=1
  end_run wine-console close 10 "$span" "$wine" "$windows_tool" || status=1
fi
exit $status
