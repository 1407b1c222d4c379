#!/usr/bin/env bash
# Checks that the session this runs in (tests/session.sh) really has what the suite relies
# on: its own X server, openbox, a tray host owning the tray selection, a private D-Bus
# session bus with a private accessibility bus, and PulseAudio with the null sink `testsink` whose monitor records what is
# played into it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
probe=$here/../../xprobe.py
failed=0
check() {  # DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok - $what"; else echo "FAIL - $what"; failed=1; fi
}

[ -n "${TS_DIR:-}" ] && [ -d "$TS_DIR" ] || { echo "FAIL - not inside tests/session.sh"; exit 1; }
work=$(mktemp -d "$TS_DIR/harness.XXXXXX")
trap 'rm -rf "$work"' EXIT

isProcess() { [ -n "$1" ] && [ "$(cat "/proc/$1/comm" 2>/dev/null)" = "$2" ]; }
private() {  # every variable names a place inside TS_DIR
  local v
  for v in XDG_RUNTIME_DIR XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME; do
    case ${!v:-} in "$TS_DIR"/*) ;; *) echo "  $v=${!v:-}"; return 1 ;; esac
  done
  case $DBUS_SESSION_BUS_ADDRESS in "unix:path=$TS_DIR/"*) ;; *) return 1 ;; esac
  case $PULSE_SERVER in "unix:$TS_DIR/"*) ;; *) return 1 ;; esac
  [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${SESSION_MANAGER:-}" ] && [ "$QT_QPA_PLATFORM" = xcb ]
}
xServer() { isProcess "$TS_XVFB_PID" Xvfb && xdpyinfo >/dev/null && xdpyinfo -queryExtensions | grep -q SHAPE; }
windowManager() {
  local wid
  wid=$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*') || return 1
  isProcess "$TS_WM_PID" openbox &&
    xprop -id "${wid:?}" _NET_WM_NAME | grep -q '"Openbox"' &&
    xprop -root _NET_SUPPORTED | grep -q _NET_WM_MOVERESIZE
}
trayOwner() {
  local owner
  owner=$(/usr/bin/python3 "$probe" owner _NET_SYSTEM_TRAY_S0) && [ "$owner" != 0x0 ] &&
    isProcess "$TS_TRAY_PID" trayer
}
sessionBus() {
  isProcess "$TS_BUS_PID" dbus-daemon &&
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.GetId | grep -q string
}
accessibilityBus() {  # the session's launcher owns org.a11y.Bus and hands out a bus inside TS_DIR
  local owner
  owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.a11y.Bus | awk '/uint32/ { print $2 }')
  isProcess "$TS_A11Y_PID" at-spi-bus-laun && [ "$owner" = "$TS_A11Y_PID" ] &&
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress |
    grep -qF "\"unix:path=$TS_DIR/"
}
nullSink() {
  isProcess "$TS_PULSE_PID" pulseaudio &&
    pactl info | grep -qx 'Default Sink: testsink' &&
    pactl list short sinks | grep -q $'^[0-9]*\ttestsink\t.*\ts16le 2ch 44100Hz\t'
}
lowLatency() {  # the primed sink renders in small blocks, not the idle sink's 2 s
  local usec
  usec=$(pactl list sinks | sed -n 's/.*configured \([0-9]*\) usec.*/\1/p' | head -n 1)
  echo "  configured latency: ${usec:-?} usec"
  [ -n "$usec" ] && [ "$usec" -le 50000 ]
}
bytes() { stat -c %s "$1" 2>/dev/null || echo 0; }
grows() {  # FILE BYTES: waits until FILE holds BYTES more than now (5 s at most)
  local file=$1 want i
  want=$(($(bytes "$1") + $2))
  for ((i = 0; i < 500; i++)); do
    [ "$(bytes "$file")" -ge "$want" ] && return 0
    sleep 0.01
  done
  echo "  $file did not grow by $2 bytes in 5 s"
  return 1
}
monitorRecords() {  # 0.6 s of a 1 kHz tone at half scale comes back from the monitor
  local level
  sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 0.6 sine 1000 vol 0.5 || return 1
  parec -d testsink.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=20 \
    >"$work/rec.raw" &
  local rec=$!
  # The monitor gives silence while nothing plays: the first bytes say the recording runs,
  # and 0.1 s (17640 bytes) more after the tone that the tone's end was taken down.
  grows "$work/rec.raw" 1 && paplay "$work/tone.wav" && grows "$work/rec.raw" 17640
  kill -INT "$rec" 2>/dev/null
  wait "$rec"
  # RMS of each channel over the whole take; a half-scale sine is -9 dB, silence -inf.
  level=$(sox -t raw -r 44100 -e signed -b 16 -c 2 "$work/rec.raw" -n stats 2>&1 |
    awk '/^RMS lev dB/ { print $4, $5 }')
  echo "  recorded RMS dB (left right): ${level:-none}"
  awk -v l="$level" 'BEGIN { n = split(l, v, " ")
    exit !(n == 2 && v[1] ~ /^-?[0-9.]+$/ && v[2] ~ /^-?[0-9.]+$/ && v[1] > -20 && v[2] > -20) }'
}

check "environment is private to the session" private
check "Xvfb serves DISPLAY=$DISPLAY with SHAPE" xServer
check "openbox manages the screen and offers _NET_WM_MOVERESIZE" windowManager
check "trayer owns _NET_SYSTEM_TRAY_S0" trayOwner
check "the session bus answers" sessionBus
check "the accessibility bus is the session's own" accessibilityBus
check "PulseAudio's default sink is testsink, s16le 2ch 44100Hz" nullSink
check "testsink is primed for low latency" lowLatency
check "a tone played into testsink is recorded from testsink.monitor" monitorRecords
exit $failed
