#!/usr/bin/env bash
# Drops a script on the 64-bit program as Explorer would, in a console of its
# own: tmux gives wine64 a terminal, which Wine turns into the program's
# console, so the program runs alone in it with all three streams on it. The
# role offered after the report is answered by keys, as a user types them,
# and the file must then hold the bytes that the same role's option saves.
# Needs WINEPREFIX with a running wineserver (see windows.sh).
# Usage: wine-console-role.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
wine=/usr/lib/wine/wine64
exe="$PWD/$build/quorlc-script.exe"

work=$(mktemp -d)
session="quorlc-role-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
cp samples/harvester.qcs "$work/picked.qcs"
cp samples/harvester.qcs "$work/optioned.qcs"

# Waits up to 60 s for `text` on the console's screen.
wait_for() {
  for _ in $(seq 600); do
    if tmux capture-pane -p -t "$session" -S - | grep -qF "$1"; then return 0; fi
    sleep 0.1
  done
  echo "wine console: no \"$1\" on the screen:" >&2
  tmux capture-pane -p -t "$session" -S - >&2
  return 1
}

tmux new-session -d -s "$session" -x 100 -y 50 \
  "$wine '$exe' '$work/picked.qcs'; echo \"exit status \$?\"; sleep 600"
wait_for "Number, or Enter alone to keep the role:"
# Text first: the question comes again; then the 23rd role, AI harvester.
tmux send-keys -t "$session" "x" Enter
wait_for "Type a number from 1 to 25, or press Enter alone:"
tmux send-keys -t "$session" "23" Enter
wait_for "Press Enter to close this window."
tmux send-keys -t "$session" Enter
wait_for "exit status"
screen=$(tmux capture-pane -p -t "$session" -S - | sed 's/[[:space:]]*$//')
echo "$screen" | sed '/^$/N;/^\n$/D'

"$wine" "$exe" "$work/optioned.qcs" --setaiharvesterid </dev/null >/dev/null
status=0
grep -qF "Saved: the role is now AI harvester." <<<"$screen" || { echo "wine console: no saved line" >&2; status=1; }
grep -qF "exit status 0" <<<"$screen" || { echo "wine console: the run did not end with status 0" >&2; status=1; }
cmp "$work/picked.qcs" "$work/optioned.qcs" || { echo "wine console: the picked role's file differs from the option's" >&2; status=1; }
cmp -s "$work/picked.qcs" samples/harvester.qcs && { echo "wine console: the file was not changed" >&2; status=1; }
[ "$status" = 0 ] && echo "wine console: the role picked in the window saved the same bytes as --setaiharvesterid"
exit $status
