#!/usr/bin/env bash
# tests/e2e/support/make-e2e-fixtures.sh OUTDIR
#
# Sound files of the end-to-end tests (sox, lame); the same files every time. Made again
# only when this script is newer than they are.
#   steps.mp3   30 s, CBR 192k, both channels the same: during second k (0..29) a sine of
#               300 + 50 k Hz at half scale, so the pitch tells which second is heard
#   tone.mp3    40 s, CBR 192k: 440 Hz on the left, 1000 Hz on the right, each at half scale
set -euo pipefail

out=${1:?usage: make-e2e-fixtures.sh OUTDIR}
mkdir -p "$out"
stamp=$out/.made
if [ -f "$stamp" ] && [ "$stamp" -nt "${BASH_SOURCE[0]}" ]; then
  exit 0
fi
tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvanta-e2e-fixtures.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

lame() { command lame --quiet --noreplaygain "$@"; }

segments=()
for k in $(seq 0 29); do
  f=$(printf '%s/s%02d.wav' "$tmp" "$k")
  sox -n -r 44100 -c 1 -b 16 "$f" synth 1 sine $((300 + 50 * k)) vol 0.5
  segments+=("$f")
done
sox "${segments[@]}" "$tmp/steps-mono.wav"
sox "$tmp/steps-mono.wav" -c 2 "$tmp/steps.wav"
lame -b 192 "$tmp/steps.wav" "$out/steps.mp3"

sox -n -r 44100 -c 1 -b 16 "$tmp/l.wav" synth 40 sine 440 vol 0.5
sox -n -r 44100 -c 1 -b 16 "$tmp/r.wav" synth 40 sine 1000 vol 0.5
sox -M "$tmp/l.wav" "$tmp/r.wav" "$tmp/tone.wav"
lame -b 192 "$tmp/tone.wav" "$out/tone.mp3"
touch "$stamp"
