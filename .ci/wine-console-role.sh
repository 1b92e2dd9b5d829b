#!/usr/bin/env bash
# Drops three scripts on the 64-bit program as Explorer would, in a console
# of its own the size of Windows' default window (80 columns, 25 rows): tmux
# gives wine64 a terminal, which Wine turns into the program's console, so
# the program runs alone in it with all three streams on it. Each file's role
# question is answered by keys, as a user types them: Ctrl+Z and Enter, the
# console's end of input, at the first, which must leave the other two to ask
# again; a wrong answer and then the 23rd role at the second, whose file must
# then hold the bytes that the same role's option saves; and at the third,
# the window must show the file's name and role right above the prompt. That
# screen is kept in BUILD_DIR/wine-console-dialogue.txt. After the third
# answer the window's last screen must end with the summary of all three
# files above the line that holds the window open; it is kept in
# BUILD_DIR/wine-console-summary.txt.
# Wine's console on a terminal hands Ctrl+Z on as an empty line, after a
# pause of several seconds, where Windows ends the input: here it checks that
# the keys answer the first file alone; the end of input itself, resumed for
# the next file, is covered by the dialogue's tests over streams.
# Needs WINEPREFIX with a running wineserver (see windows.sh).
# Usage: wine-console-role.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
wine=/usr/lib/wine/wine64
exe="$PWD/$build/quorlc-script.exe"
capture="$build/wine-console-dialogue.txt"
summary_capture="$build/wine-console-summary.txt"

work=$(mktemp -d)
session="quorlc-role-$$"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
for name in first picked third optioned; do cp samples/harvester.qcs "$work/$name.qcs"; done
prompt="Number, or Enter alone to keep the role:"

# Waits up to 60 s until `text` has been shown at least `count` times (1 when
# not given) since the program started.
wait_for() {
  local count=${2:-1}
  for _ in $(seq 600); do
    if [ "$(tmux capture-pane -p -t "$session" -S - | grep -cF "$1")" -ge "$count" ]; then return 0; fi
    sleep 0.1
  done
  echo "wine console: \"$1\" not shown $count times:" >&2
  tmux capture-pane -p -t "$session" -S - >&2
  return 1
}

tmux new-session -d -s "$session" -x 80 -y 25 \
  "$wine '$exe' '$work/first.qcs' '$work/picked.qcs' '$work/third.qcs'; echo \"exit status \$?\"; sleep 600"
tmux set-option -t "$session" status off >/dev/null
wait_for "$prompt"
tmux send-keys -t "$session" C-z Enter
wait_for "The role was not changed."
wait_for "$prompt" 2
# Text first: the question comes again; then the 23rd role, AI harvester.
tmux send-keys -t "$session" "x" Enter
wait_for "Type a number from 1 to 25, or press Enter alone:"
tmux send-keys -t "$session" "23" Enter
wait_for "Saved: the role is now AI harvester."
wait_for "$prompt" 3
# The window as the user sees it at the third question.
tmux capture-pane -p -t "$session" | sed 's/[[:space:]]*$//' >"$capture"
echo "wine console: the window at the third file's question ($(tmux display -p -t "$session" '#{pane_width}x#{pane_height}')):"
cat "$capture"
tmux send-keys -t "$session" Enter
wait_for "The role was not changed." 2
wait_for "Press Enter to close this window."
# The last screen, as the user leaves it.
tmux capture-pane -p -t "$session" | sed 's/[[:space:]]*$//' >"$summary_capture"
echo "wine console: the window's last screen after three drops:"
cat "$summary_capture"
tmux send-keys -t "$session" Enter
wait_for "exit status"
screen=$(tmux capture-pane -p -t "$session" -S - | sed 's/[[:space:]]*$//')

"$wine" "$exe" "$work/optioned.qcs" --setaiharvesterid </dev/null >/dev/null
status=0
fail() { echo "wine console: $*" >&2; status=1; }
[ "$(grep -cF "$prompt" <<<"$screen")" = 3 ] || fail "not every file asked for its role"
grep -qF "exit status 0" <<<"$screen" || fail "the run did not end with status 0"
# The last three rows that hold anything: the file, its role, the prompt.
bottom=$(grep -v '^$' "$capture" | tail -n 3)
[ "$bottom" = "File: third.qcs
Role: harvester
$prompt" ] || fail "the window does not show the file and its role above the prompt"
[ "$(wc -l <"$capture")" -le 25 ] || fail "the capture is more than 25 rows"
last=$(grep -v '^$' "$summary_capture" | tail -n 5)
[ "$last" = "What happened to each file:
  first.qcs   not changed
  picked.qcs  now AI harvester
  third.qcs   not changed
Press Enter to close this window." ] || fail "the last screen does not end with the summary of the three files"
cmp "$work/picked.qcs" "$work/optioned.qcs" || fail "the picked role's file differs from the option's"
cmp -s "$work/picked.qcs" samples/harvester.qcs && fail "the picked file was not changed"
cmp -s "$work/first.qcs" samples/harvester.qcs || fail "the file answered by Ctrl+Z was changed"
cmp -s "$work/third.qcs" samples/harvester.qcs || fail "the file answered by Enter was changed"
[ "$status" = 0 ] && echo "wine console: Ctrl+Z answered one file, and the role picked in the window saved the same bytes as --setaiharvesterid"
exit $status
