#!/usr/bin/env bash
# check-teardown.sh SESSION_SCRIPT: runs sessions of its own and checks that each one
# returns the right status and leaves no process and no folder behind: after a command
# that fails and leaves background children, after SIGTERM to the script mid-run, and
# after a piece of the session fails to start.
set -u
session=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmp" "$work/bin"
failed=0

# Every process of an inner session inherits HARNESS_MARK; grep runs without it.
leftovers() {
  local f pid stat
  for f in $(env -u HARNESS_MARK grep -lzxF "HARNESS_MARK=$work" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${f#/proc/}; pid=${pid%/environ}
    stat=$(cat "/proc/$pid/stat" 2>/dev/null) || continue
    stat=${stat##*) }
    [ "${stat%% *}" = Z ] || printf '%s ' "$pid:$(cat "/proc/$pid/comm" 2>/dev/null)"
  done
}
inner() { TMPDIR=$work/tmp HARNESS_MARK=$work "$session" "$@"; }
expect() {  # DESCRIPTION WANTED_STATUS GOT_STATUS
  local left folders
  left=$(leftovers)
  folders=$(ls "$work/tmp")
  if [ "$3" = "$2" ] && [ -z "$left" ] && [ -z "$folders" ]; then
    echo "ok - $1 (status $3)"
  else
    echo "FAIL - $1: status $3 (wanted $2); still running: ${left:-none}; folders left: ${folders:-none}"
    failed=1
  fi
}

inner sh -c 'sleep 300 & sleep 300 & exit 3'
expect "a failing command with background children" 3 $?

TMPDIR=$work/tmp HARNESS_MARK=$work \
  "$session" sh -c 'sleep 300 & touch "$0"; exec sleep 300' "$work/started" &
pid=$!
for ((i = 0; i < 500; i++)); do [ -e "$work/started" ] && break; sleep 0.02; done
kill -TERM "$pid"
wait "$pid"
expect "SIGTERM to the session mid-run" 143 $?

# A tray host that dies at once: the session gives up with 125 and stops what it started.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/trayer"
chmod +x "$work/bin/trayer"
PATH=$work/bin:$PATH inner true 2>"$work/err"
expect "a tray host that fails to start" 125 $?
grep -q 'did not start: trayer exited' "$work/err" || { echo "FAIL - no reason given:"; cat "$work/err"; failed=1; }
exit $failed
