#!/usr/bin/env bash
# tests/session.sh CMD [ARG...]
#
# Runs CMD inside a private desktop session and tears the session down afterwards:
#   Xvfb (own display, picked by the server)  DISPLAY
#   D-Bus session bus                         DBUS_SESSION_BUS_ADDRESS
#   the accessibility bus (at-spi-bus-launcher, on the session bus as org.a11y.Bus)
#   openbox (window manager; TS_WM=xfwm4 for xfwm4)  unless TS_NO_WM=1
#   trayer (tray host, owns _NET_SYSTEM_TRAY_S0)  unless TS_NO_TRAY=1
#   PulseAudio with the null sink `testsink` (44100 Hz, s16le, stereo, the default sink;
#   record it from testsink.monitor)          PULSE_SERVER; unless TS_NO_PULSE=1, in which
#                                             case PULSE_SERVER names a socket nobody serves;
#                                             with TS_SOUND=pipewire, PipeWire in its place:
#                                             pipewire, wireplumber (its state fresh, in
#                                             TS_DIR) and pipewire-pulse, with the same sink
# It also exports private XDG_RUNTIME_DIR, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME,
# QT_QPA_PLATFORM=xcb, TS_DIR (the session's temporary folder) and TS_XVFB_PID, TS_BUS_PID,
# TS_A11Y_PID, TS_WM_PID, TS_TRAY_PID, TS_PULSE_PID (empty for a piece that was not started;
# pipewire-pulse's under PipeWire), and unsets
# WAYLAND_DISPLAY and SESSION_MANAGER so nothing reaches a real desktop.
#
# Exit status: CMD's; 125 if the session did not start; killed by signal N (128+N) if the
# script got SIGINT, SIGTERM or SIGHUP.
# CMD runs in a process group of its own. Teardown stops that group, then each daemon by its
# PID in reverse order of start (SIGTERM, SIGKILL after 2 s), on exit and on INT/TERM/HUP,
# then kills any process still carrying this session's TS_DIR in its environment. Sessions
# may run side by side: each has its own folder, display, bus and sound server.
#
# Options: TS_ROOT_COLOR=#rrggbb paints the root window; TS_MONITORS="NAME..." makes the
# screen that many 1024x768 monitors side by side, left to right, each a RandR monitor of
# that name (what Qt names its screens, e.g. for QT_SCREEN_SCALE_FACTORS=NAME=2); TS_VERBOSE=1
# prints start-up timings and the daemons' logs; TS_KEEP=1 keeps TS_DIR (logs) instead of
# removing it.
set -u

readonly startTimeout=10  # seconds a daemon may take to become ready
python=/usr/bin/python3
[ -x "$python" ] || python=python3
probe="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/xprobe.py"

say() { printf 'session: %s\n' "$*" >&2; }
verbose() { [ "${TS_VERBOSE:-0}" = 1 ] && say "$@"; return 0; }
now() { date +%s%N; }
sinceStart() { echo "$(( ($(now) - t0) / 1000000 )) ms"; }

if [ $# -eq 0 ]; then
  echo "usage: tests/session.sh CMD [ARG...]" >&2
  exit 64
fi

t0=$(now)
[ -e /dev/fd/0 ] || exec </dev/null  # a closed stdin would be taken by the first file opened
TS_DIR=$(mktemp -d "${TMPDIR:-/tmp}/corvanta-session.XXXXXX") || exit 125
chmod 700 "$TS_DIR"
mkdir -p "$TS_DIR"/{runtime,config,cache,data,state,home,pulse,log}
chmod 700 "$TS_DIR/runtime"
export TS_DIR
export XDG_RUNTIME_DIR=$TS_DIR/runtime XDG_CONFIG_HOME=$TS_DIR/config
export XDG_CACHE_HOME=$TS_DIR/cache XDG_DATA_HOME=$TS_DIR/data
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY SESSION_MANAGER DISPLAY DBUS_SESSION_BUS_ADDRESS PULSE_SERVER
export TS_XVFB_PID= TS_BUS_PID= TS_A11Y_PID= TS_WM_PID= TS_TRAY_PID= TS_PULSE_PID=

started=()  # "name:pid", in order of start
cmdPid=
readerPid=

isGone() {  # no such process, or a zombie of ours
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  stat=${stat##*) }
  [ "${stat%% *}" = Z ]
}

groupAlive() {  # a process of group PGID that is not a zombie (orphans may stay zombies)
  cat /proc/[0-9]*/stat 2>/dev/null | awk -v g="$1" '
    { s = $0; sub(/.*\) /, "", s); split(s, f, " ")
      if (f[3] == g && f[1] != "Z") { found = 1; exit } }
    END { exit !found }'
}

stopPid() {  # PID: SIGTERM, SIGKILL after 2 s, then reap
  local i
  kill -TERM "$1" 2>/dev/null
  for ((i = 0; i < 100; i++)); do
    isGone "$1" && break
    sleep 0.02
  done
  if ! isGone "$1"; then
    verbose "pid $1 ignored SIGTERM for 2 s; killing it"
    kill -KILL "$1" 2>/dev/null
  fi
  wait "$1" 2>/dev/null
  return 0
}

stopGroup() {  # PGID: the same for a whole process group, which may outlive its leader
  local i
  kill -TERM -- "-$1" 2>/dev/null
  for ((i = 0; i < 100; i++)); do
    groupAlive "$1" || break
    sleep 0.02
  done
  if groupAlive "$1"; then
    verbose "process group $1 ignored SIGTERM for 2 s; killing it"
    kill -KILL -- "-$1" 2>/dev/null
  fi
  wait "$1" 2>/dev/null
  return 0
}

killStrays() {  # anything that escaped the groups but inherited this session's environment
  local f pid
  # grep runs without TS_DIR so that it does not find itself.
  for f in $(env -u TS_DIR grep -lzxF "TS_DIR=$TS_DIR" /proc/[0-9]*/environ 2>/dev/null); do
    pid=${f#/proc/}; pid=${pid%/environ}
    [ "$pid" = $$ ] || isGone "$pid" && continue
    say "left behind: pid $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)); killing it"
    kill -KILL "$pid" 2>/dev/null
  done
}

printLogs() {
  local f
  for f in "$TS_DIR"/log/*.log; do
    [ -s "$f" ] || continue
    printf -- '--- %s\n' "${f##*/}" >&2
    tail -n 40 "$f" >&2
  done
}

tornDown=0
teardown() {
  [ "$tornDown" = 1 ] && return
  tornDown=1
  local t1 i entry
  t1=$(now)
  [ -n "$cmdPid" ] && stopGroup "$cmdPid"
  [ -n "$readerPid" ] && stopPid "$readerPid"
  for ((i = ${#started[@]} - 1; i >= 0; i--)); do
    entry=${started[i]}
    stopPid "${entry#*:}"
  done
  killStrays
  verbose "torn down in $(( ($(now) - t1) / 1000000 )) ms"
  [ "${TS_VERBOSE:-0}" = 1 ] && printLogs
  if [ "${TS_KEEP:-0}" = 1 ]; then
    say "kept $TS_DIR"
  else
    rm -rf "$TS_DIR"
  fi
}

# After the teardown the script dies of the same signal, so that a calling shell sees the
# interrupt (and stops too) rather than a plain exit status.
onSignal() {
  trap '' INT TERM HUP
  teardown
  trap - "$1" EXIT
  kill -s "$1" $$
}
trap teardown EXIT
trap 'onSignal HUP' HUP
trap 'onSignal INT' INT
trap 'onSignal TERM' TERM

fail() {  # WHAT MESSAGE: WHAT names the log to show
  say "did not start: $2"
  if [ "${TS_VERBOSE:-0}" != 1 ] && [ -s "$TS_DIR/log/$1.log" ]; then
    printf -- '--- %s.log\n' "$1" >&2
    tail -n 40 "$TS_DIR/log/$1.log" >&2
  fi
  exit 125
}

# waitFor WHAT PID CHECK...: polls CHECK until it succeeds; fails when PID died or after
# the time-out.
waitFor() {
  local what=$1 pid=$2 deadline
  shift 2
  deadline=$(( $(now) + startTimeout * 1000000000 ))
  until "$@" >/dev/null 2>&1; do
    isGone "$pid" && fail "$what" "$what exited"
    [ "$(now)" -lt "$deadline" ] || fail "$what" "$what not ready after ${startTimeout} s"
    sleep 0.01
  done
  verbose "$what ready at $(sinceStart)"
}

fileFilled() { [ -s "$1" ]; }
wmReady() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# --- start: X server, bus and sound server side by side, then the X clients -------------

read -r -a monitors <<<"${TS_MONITORS:-}"
screenWidth=$(( 1024 * (${#monitors[@]} > 0 ? ${#monitors[@]} : 1) ))
setsid Xvfb -displayfd 3 -screen 0 "${screenWidth}x768x24" -nolisten tcp -noreset \
  3>"$TS_DIR/display" >"$TS_DIR/log/xvfb.log" 2>&1 </dev/null &
TS_XVFB_PID=$!; started+=("xvfb:$!")

setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$TS_DIR/bus" \
  --print-address=3 3>"$TS_DIR/bus.address" >"$TS_DIR/log/dbus.log" 2>&1 </dev/null &
TS_BUS_PID=$!; started+=("dbus:$!")

sound=${TS_SOUND:-pulseaudio}
[ "${TS_NO_PULSE:-0}" = 1 ] && sound=none
case $sound in pulseaudio | pipewire | none) ;; *) say "TS_SOUND=$sound: pulseaudio or pipewire"; exit 125 ;; esac

pulseSocket=$TS_DIR/pulse/native
if [ "$sound" = pulseaudio ]; then
  cat >"$TS_DIR/pulse/session.pa" <<EOF
load-module module-native-protocol-unix socket=$pulseSocket auth-anonymous=1
load-module module-null-sink sink_name=testsink rate=44100 channels=2 format=s16le sink_properties=device.description=testsink
set-default-sink testsink
EOF
  # HOME only for the server: it keeps its cookie and runtime link there.
  HOME=$TS_DIR/home setsid pulseaudio -n -F "$TS_DIR/pulse/session.pa" --daemonize=no \
    --exit-idle-time=-1 --use-pid-file=no --disallow-exit --realtime=no \
    --high-priority=no --log-level=error --log-target=stderr >"$TS_DIR/log/pulse.log" 2>&1 </dev/null &
  TS_PULSE_PID=$!; started+=("pulse:$!")
elif [ "$sound" = pipewire ]; then
  pulseSocket=$XDG_RUNTIME_DIR/pulse/native  # where pipewire-pulse serves
else
  pulseSocket=$TS_DIR/pulse/none  # nobody listens: clients get "Connection refused"
fi
export PULSE_SERVER=unix:$pulseSocket

waitFor xvfb "$TS_XVFB_PID" fileFilled "$TS_DIR/display"
export DISPLAY=:$(head -n 1 "$TS_DIR/display")
waitFor dbus "$TS_BUS_PID" fileFilled "$TS_DIR/bus.address"
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$TS_DIR/bus.address")

# PipeWire as a desktop has it: the server, WirePlumber as its session manager (which keeps
# and restores stream levels, from a state folder that starts empty here) and the pulse
# server on top. HOME and XDG_STATE_HOME only for these, as for PulseAudio.
pipewireDaemon() {  # NAME: starts it and records it
  HOME=$TS_DIR/home XDG_STATE_HOME=$TS_DIR/state setsid "$1" >"$TS_DIR/log/$1.log" 2>&1 </dev/null &
  started+=("$1:$!")
}
if [ "$sound" = pipewire ]; then
  pipewireDaemon pipewire
  waitFor pipewire "$!" test -S "$XDG_RUNTIME_DIR/pipewire-0"
  pipewireDaemon wireplumber
  wireplumberPid=$!
  pipewireDaemon pipewire-pulse
  TS_PULSE_PID=$!
fi

# The accessibility bus, which screen readers and the AT-SPI tests talk to the player on.
# Qt programs only use it when asked (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, or a screen
# reader says so on it).
setsid /usr/libexec/at-spi-bus-launcher --launch-immediately >"$TS_DIR/log/a11y.log" 2>&1 </dev/null &
TS_A11Y_PID=$!; started+=("a11y:$!")
# Ready once it owns its name; asking the name itself first would have the bus start one.
a11yReady() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q 'boolean true'
}
waitFor a11y "$TS_A11Y_PID" a11yReady

# The monitors before any other client: Qt takes its screens from them as it starts. The
# first keeps the server's one output, the others have none.
for i in "${!monitors[@]}"; do
  output=none
  [ "$i" = 0 ] && output=screen
  xrandr --setmonitor "${monitors[i]}" "1024/271x768/203+$((1024 * i))+0" "$output" >/dev/null ||
    fail xvfb "xrandr --setmonitor ${monitors[i]} failed"
done

[ -n "${TS_ROOT_COLOR:-}" ] && { xsetroot -solid "$TS_ROOT_COLOR" || fail xvfb "xsetroot -solid $TS_ROOT_COLOR failed"; }

if [ "${TS_NO_WM:-0}" != 1 ]; then
  wm=${TS_WM:-openbox}
  case $wm in
    openbox) wmCommand=(openbox --sm-disable) ;;
    xfwm4) wmCommand=(xfwm4 --compositor=off --sm-client-disable) ;;
    *) say "TS_WM: no such window manager here: $wm"; exit 125 ;;
  esac
  setsid "${wmCommand[@]}" >"$TS_DIR/log/$wm.log" 2>&1 </dev/null &
  TS_WM_PID=$!; started+=("$wm:$!")
  waitFor "$wm" "$TS_WM_PID" wmReady
fi

if [ "${TS_NO_TRAY:-0}" != 1 ]; then
  setsid trayer --edge bottom --align right --widthtype request --height 24 --SetDockType true \
    >"$TS_DIR/log/trayer.log" 2>&1 </dev/null &
  TS_TRAY_PID=$!; started+=("trayer:$!")
  # A visible trayer window is no sign of readiness; owning the selection is.
  waitFor trayer "$TS_TRAY_PID" "$python" "$probe" owner _NET_SYSTEM_TRAY_S0 1
fi

defaultSinkIsTest() { pactl info | grep -qx 'Default Sink: testsink'; }
if [ "$sound" = pipewire ]; then
  waitFor pipewire-pulse "$TS_PULSE_PID" pactl info
  pactl load-module module-null-sink sink_name=testsink rate=44100 channels=2 format=s16le \
    sink_properties=device.description=testsink >/dev/null && pactl set-default-sink testsink ||
    fail pipewire-pulse "the null sink could not be made"
  # WirePlumber makes the configured sink the default one: then it is up, and links streams.
  waitFor wireplumber "$wireplumberPid" defaultSinkIsTest
  setsid parec -d testsink.monitor --latency-msec=10 >/dev/null 2>"$TS_DIR/log/reader.log" </dev/null &
  readerPid=$!
elif [ -n "$TS_PULSE_PID" ]; then
  waitFor pulse "$TS_PULSE_PID" pactl info
  # The idle null sink renders in 2 s blocks, which stalls a new stream's first write for up
  # to 2 s. A low-latency reader on the monitor plus one suspend cycle brings it to 10 ms.
  setsid parec -d testsink.monitor --latency-msec=10 >/dev/null 2>"$TS_DIR/log/reader.log" </dev/null &
  readerPid=$!
  pactl suspend-sink testsink 1 && pactl suspend-sink testsink 0 || fail pulse "pactl suspend-sink failed"
  isGone "$readerPid" && fail reader "the monitor reader exited"
  verbose "pulse null sink primed at $(sinceStart)"
fi

verbose "session up at $(sinceStart): DISPLAY=$DISPLAY PULSE_SERVER=$PULSE_SERVER TS_DIR=$TS_DIR"

# --- run the command in a group of its own ------------------------------------------------
# An explicit stdin keeps the command's input (a background job would get /dev/null).
command -v -- "$1" >/dev/null || { say "command not found: $1"; exit 127; }
setsid "$@" <&0 &
cmdPid=$!
wait "$cmdPid"
exit $?
