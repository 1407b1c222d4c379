#!/usr/bin/env bash
# The one entry point for developers and CI:
#   ./dev.sh run     build and start the player; with no display, a short demo on a private
#                    X server that ends with a screenshot
#   ./dev.sh test    build and run every test: plain, under ASan+UBSan, and the engine's
#                    tests under TSan; ends with the line "tests: N passed, N failed"
#   ./dev.sh bench   build and run the benchmarks
# Each first installs the Debian packages of packages.txt that are missing.
set -u -o pipefail
cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")" || exit 1
root=$PWD
session=$root/tests/session.sh
jobs=$(nproc)
export DEBIAN_FRONTEND=noninteractive

say() { printf '%s\n' "$*"; }
die() { printf 'dev.sh: %s\n' "$*" >&2; exit 1; }
seconds() { echo $(( ($(date +%s%N) - $1) / 1000000000 ))s; }

# --- packages --------------------------------------------------------------------------

ensurePackages() {
  local wanted missing
  wanted=$(grep -vE '^[[:space:]]*(#|$)' packages.txt) || die "packages.txt is empty"
  # shellcheck disable=SC2086
  missing=$(comm -23 <(printf '%s\n' $wanted | sort -u) \
    <(dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' $wanted 2>/dev/null |
      awk '$2 == "ii" { print $1 }' | sort -u))
  [ -z "$missing" ] && return 0
  say "Installing missing packages: $(echo $missing)"
  local -a asRoot=()
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || die "missing packages and neither root nor sudo: $(echo $missing)"
    asRoot=(sudo env DEBIAN_FRONTEND=noninteractive)
  fi
  "${asRoot[@]}" apt-get update -q || die "apt-get update failed"
  # shellcheck disable=SC2086
  "${asRoot[@]}" apt-get install -y -q --no-install-recommends $missing </dev/null ||
    die "apt-get install failed"
}

# --- build -----------------------------------------------------------------------------

# build TREE [CMAKE_ARGS...] [-- TARGETS...]: configures TREE once (Ninja, RelWithDebInfo
# unless told), then builds incrementally; keeps going past a failing target so that the
# rest still builds and its tests still run.
build() {
  local tree=$1 configArgs=() targets=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do configArgs+=("$1"); shift; done
  [ "${1:-}" = -- ] && { shift; targets=("$@"); }
  if [ ! -f "$tree/build.ninja" ]; then
    cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configArgs[@]}" ||
      return 1
  fi
  local targetArgs=()
  [ ${#targets[@]} -gt 0 ] && targetArgs=(--target "${targets[@]}")
  cmake --build "$tree" -j "$jobs" "${targetArgs[@]}" -- -k 0
}

# --- test ------------------------------------------------------------------------------

passed=0 failed=0 skipped=0 problems=()

# Integration and e2e tests share one X server, tray and sound server. Those that use them
# take the ctest RESOURCE_LOCK `session`; those that start everything they need themselves
# carry the label `private`. If any test follows neither, the run goes one test at a time.
ctestJobs() {  # TREE CTEST_ARGS...
  local tree=$1 loose
  shift
  loose=$(ctest --test-dir "$tree" --show-only=json-v1 "$@" | /usr/bin/python3 -c '
import json, sys
for t in json.load(sys.stdin).get("tests", []):
    p = {x["name"]: x["value"] for x in t.get("properties", [])}
    labels = p.get("LABELS", [])
    if {"integration", "e2e"} & set(labels) and "session" not in p.get("RESOURCE_LOCK", []) \
            and "private" not in labels:
        print(t["name"])')
  if [ -n "$loose" ]; then
    say "Running one test at a time: $(wc -l <<<"$loose") integration/e2e tests have neither" \
      "RESOURCE_LOCK session nor the label private, e.g. $(head -n 3 <<<"$loose" | cut -d' ' -f1 | paste -sd' ')" >&2
    echo 1
  else
    echo "$jobs"
  fi
}

# runCtest TREE CTEST_ARGS...: runs one ctest and adds its counts to the totals. ctest's own
# summary counts a test that could not run (no executable) as failed and a skipped test as
# passed; here skipped tests count as neither.
runCtest() {
  local tree=$1 log summary n f s
  shift
  log=$(mktemp)
  ctest --test-dir "$tree" --output-on-failure --no-tests=error --timeout 300 \
    -j "$(ctestJobs "$tree" "$@")" "$@" 2>&1 | tee "$log"
  summary=$(awk '
    /tests? failed out of/ { for (i = 1; i <= NF; i++) if ($i == "failed") f = $(i - 2); t = $NF }
    /^The following tests did not run:/ { skip = 1; next }
    skip && /^[[:space:]]+[0-9]+ - / { s++; next }
    skip { skip = 0 }
    END { if (t == "") print "none"; else print t - f - s, f, s }' "$log")
  rm -f "$log"
  if [ "$summary" = none ]; then
    say "ctest${*:+ $*} in $tree ran no test"
    return 1
  fi
  read -r n f s <<<"$summary"
  echo "$n $f $s" >>"$TS_COUNTS"
  [ "$f" = 0 ]
}

# Runs inside tests/session.sh: the harness self-check first, then the rest of the suite.
suite() {  # TREE [CTEST_ARGS...]
  local tree=$1
  shift
  if [ -n "$(ctest --test-dir "$tree" -N -L harness "$@" | grep -E '^ +Test +#')" ]; then
    if ! runCtest "$tree" -L harness "$@"; then
      say "The test session is broken (harness self-check failed): not running the rest."
      return 1
    fi
    set -- -LE harness "$@"
  fi
  runCtest "$tree" "$@"
}

# stage NAME TREE CTEST_ARGS...: runs the suite of TREE inside a fresh session and adds
# its counts.
testStage() {
  local name=$1 tree=$2 t=$(date +%s%N) counts status
  shift 2
  counts=$(mktemp)
  TS_COUNTS=$counts "$session" "$root/dev.sh" __suite "$tree" "$@"
  status=$?
  [ $status = 125 ] && problems+=("$name: the test session did not start")
  local n f s stageFailed=0
  while read -r n f s; do
    passed=$((passed + n)) failed=$((failed + f)) skipped=$((skipped + s))
    stageFailed=$((stageFailed + f))
  done <"$counts"
  rm -f "$counts"
  # A non-zero status that no failed test explains (no results, a broken run).
  [ $status = 0 ] || [ $status = 125 ] || [ $stageFailed -gt 0 ] ||
    problems+=("$name: exit status $status with no failed test")
  say "== $name: $(seconds "$t")"
}

buildStage() {  # NAME TREE ARGS...: returns 1 if the tree could not even be configured
  local name=$1 t=$(date +%s%N)
  shift
  say "== $name"
  build "$@" || problems+=("$name: build failed")
  say "== $name: $(seconds "$t")"
  [ -f "$1/build.ninja" ]
}

testCommand() {
  local t0=$(date +%s%N) t
  t=$t0
  ensurePackages
  say "== packages: $(seconds "$t")"

  buildStage build build && testStage "tests" build

  # Leaks inside third-party libraries (Qt's platform plugin, fontconfig, X, D-Bus) are
  # suppressed by tests/lsan.supp; ours are not.
  export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1
  export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  buildStage build-asan build-asan -DCORVANTA_SANITIZE="address;undefined" &&
    testStage "tests under ASan+UBSan" build-asan
  unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS

  export TSAN_OPTIONS=second_deadlock_stack=1:suppressions=$root/tests/tsan.supp
  buildStage build-tsan build-tsan -DCORVANTA_SANITIZE=thread &&
    testStage "engine tests under TSan" build-tsan -L engine
  unset TSAN_OPTIONS

  say "== all: $(seconds "$t0")"
  local p
  for p in "${problems[@]}"; do say "problem: $p"; done
  [ "$skipped" = 0 ] || say "skipped: $skipped (counted neither passed nor failed)"
  say "tests: $passed passed, $failed failed"
  [ "$failed" = 0 ] && [ ${#problems[@]} = 0 ]
}

# --- run -------------------------------------------------------------------------------

runCommand() {
  ensurePackages
  build build -- corvanta || die "the player did not build"
  [ -x build/corvanta ] || die "build/corvanta was not made"
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec ./build/corvanta
  fi
  say "No display: showing the player on a private X server instead."
  "$session" "$root/dev.sh" __demo
}

# Runs inside tests/session.sh: drives the player as a user would, from outside, and says
# plainly which step did not work.
demo() {
  local track=$root/assets/demo.mp3 png=$root/build/demo.png wid dlg log=$TS_DIR/corvanta.log
  local missing=() rec=$TS_DIR/played.raw recPid=
  [ -f "$track" ] || die "there is no demo track at $track"
  # xdotool types ASCII only: a path with other characters is typed as a copy's path.
  if LC_ALL=C grep -q '[^ -~]' <<<"$track"; then
    cp "$track" "$TS_DIR/demo.mp3" && track=$TS_DIR/demo.mp3
  fi
  ./build/corvanta >"$log" 2>&1 &
  local pid=$!
  for ((i = 0; i < 100; i++)); do
    wid=$(playerWindow "$pid") && break
    sleep 0.1
  done
  [ -n "$wid" ] || { cat "$log" >&2; die "the player showed no window within 10 s"; }
  sleep 0.5

  # Open is the left face of the transport strip, Play the middle one (window pixels).
  xdotool mousemove --window "$wid" 42 116 click 1
  dlg=$(timeout 5 xdotool search --sync --onlyvisible --name '^Open File$' 2>/dev/null | head -n 1)
  if [ -n "$dlg" ]; then
    xdotool windowactivate --sync "$dlg" 2>/dev/null
    sleep 0.3
    xdotool type --delay 10 "$track"
    xdotool key Return
    for ((i = 0; i < 100; i++)); do
      xdotool search --onlyvisible --name '^Open File$' >/dev/null 2>&1 || break
      sleep 0.05
    done
    if pactl info >/dev/null 2>&1; then
      parec -d testsink.monitor --format=s16le --rate=44100 --channels=2 >"$rec" 2>/dev/null &
      recPid=$!
    fi
    xdotool mousemove --window "$wid" 72 116 click 1
    sleep 4
  else
    missing+=("clicking Open showed no \"Open File\" dialog, so no track was opened or played")
  fi
  screenshot "$wid" "$png" || missing+=("the screenshot failed")
  [ -n "$recPid" ] && { kill -INT "$recPid"; wait "$recPid"; }
  closePlayer "$wid" "$pid" || missing+=("the player did not end on a close request (status $?)")

  say "Screenshot of the player: $png"
  if [ -n "$dlg" ]; then
    say "Played for 4 s: $track"
    if [ -n "$recPid" ]; then
      local heard
      heard=$(soundSummary "$rec") || missing+=("no sound reached the sound server")
      say "The private sound server's null sink received: $heard"
    else
      say "No sound server: the player played on its silent clock (the screenshot shows the elapsed seconds)."
    fi
  fi
  [ ${#missing[@]} = 0 ] && return 0
  for m in "${missing[@]}"; do say "Not shown: $m."; done
  [ -s "$log" ] && { say "The player's output:"; cat "$log"; }
  return 1
}

playerWindow() {  # PID: the largest visible window of the process (its tray icon has the PID too)
  local w best= area=0 WIDTH HEIGHT
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$w" | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    [ $((WIDTH * HEIGHT)) -gt "$area" ] && { area=$((WIDTH * HEIGHT)); best=$w; }
  done
  [ "$area" -gt 10000 ] && echo "$best"
}

screenshot() {  # WID PNG: what the screen shows where the window is (the outline included)
  local geo
  geo=$(xwininfo -id "${1:?}" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF } END { printf "%dx%d+%d+%d", w, h, x, y }')
  import -window root -crop "$geo" +repage "$2"
}

soundSummary() {  # RAW: seconds recorded and the RMS level of each channel; 1 if silent
  sox -t raw -r 44100 -e signed -b 16 -c 2 "$1" -n stats 2>&1 | awk '
    /^RMS lev dB/ { l = $4; r = $5 } /^Length s/ { len = $3 }
    END { silent = (l == "" || l == "-inf") && (r == "" || r == "-inf")
          printf "%.1f s recorded, RMS left %s dB, right %s dB%s\n", len, l, r, silent ? " (silence)" : ""
          exit silent }'
}

closePlayer() {  # WID PID: a close request as the window manager sends it; waits for the exit
  /usr/bin/python3 "$root/tests/xprobe.py" close "$1"
  for ((i = 0; i < 100; i++)); do
    [ -d "/proc/$2" ] && [ "$(awk '{ print $3 }' "/proc/$2/stat")" != Z ] || break
    sleep 0.05
  done
  if [ -d "/proc/$2" ] && [ "$(awk '{ print $3 }' "/proc/$2/stat")" != Z ]; then
    kill "$2"
    wait "$2"
    return 124
  fi
  wait "$2"
}

# --- bench -----------------------------------------------------------------------------

benchCommand() {
  ensurePackages
  build build || die "the build failed"
  # Every executable bench_* of the build tree (run without arguments), every custom target
  # bench-* (run by building it), and every script bench/*/bench_*.sh (given the build tree).
  local b status=0
  for b in $(find build/bench -type f -name 'bench_*' -perm -u+x | sort); do
    say "== $b"
    "$session" "$root/$b" || status=1
  done
  for b in $(ninja -C build -t targets all | sed -n 's/^\(bench-[^:]*\): phony$/\1/p' | sort); do
    say "== target $b"
    "$session" cmake --build build --target "$b" || status=1
  done
  for b in $(find bench -type f -name 'bench_*.sh' | sort); do
    say "== $b"
    "$session" "$root/$b" "$root/build" || status=1
  done
  return $status
}

case ${1:-} in
  run) runCommand ;;
  test) testCommand ;;
  bench) benchCommand ;;
  __suite) shift; suite "$@" ;;
  __demo) demo ;;
  *) echo "usage: ./dev.sh run | test | bench" >&2; exit 64 ;;
esac
