#!/bin/sh
# Makes the demo track: eight bars of synthesized music at 120 beats a minute (16 s and a
# short tail), the lead melody on the left channel and the bass, arpeggio and hi-hat on the
# right, so each channel plainly carries its own part. sox draws the notes, lame encodes
# 44.1 kHz plain (not joint) stereo at 128 kb/s.
#
#   tools/assetgen/demo-track.sh OUT.mp3
set -eu

out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rate=44100
beat=0.5  # seconds per beat
# Repeatable runs: the noise and the dither start from a fixed seed.
sox() { command sox -R "$@"; }

# note FILE WAVE PITCH BEATS GAIN_DB [EFFECTS...]: one note, or a rest when PITCH is "-".
# (sh has no local variables: the names here differ from those of part.)
note() {
  n_file=$1 n_wave=$2 n_pitch=$3 n_beats=$4 n_gain=$5
  shift 5
  n_secs=$(echo "$n_beats * $beat" | bc -l)
  if [ "$n_pitch" = "-" ]; then
    sox -n -r $rate -c 1 -b 16 "$n_file" trim 0 "$n_secs"
  else
    sox -n -r $rate -c 1 -b 16 "$n_file" synth "$n_secs" "$n_wave" "$n_pitch" gain "$n_gain" "$@"
  fi
}

# part NAME WAVE GAIN_DB "NOTE:BEATS ..." [EFFECTS...]: a whole part as one mono file.
part() {
  name=$1 wave=$2 gain=$3 notes=$4
  shift 4
  i=0
  list=""
  for token in $notes; do
    i=$((i + 1))
    f=$(printf '%s/%s-%04d.wav' "$work" "$name" $i)
    note "$f" "$wave" "${token%%:*}" "${token##*:}" "$gain" "$@"
    list="$list $f"
  done
  # shellcheck disable=SC2086  # the list is a list of file names without spaces
  sox $list "$work/$name.wav"
}

# Am | F | C | G | Am | F | G | Am
lead="E5:1 C5:0.5 D5:0.5 E5:1 A5:1
      F5:1 E5:0.5 D5:0.5 C5:2
      E5:1 G5:1 E5:0.5 D5:0.5 C5:1
      D5:1.5 B4:0.5 G4:2
      A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5:1 E5:1
      F5:1 A5:1 G5:0.5 F5:0.5 E5:1
      D5:1 B4:0.5 D5:0.5 G5:1 F5:1
      E5:1 C5:1 A4:2"
bass=""
for root in A2 F2 C3 G2 A2 F2 G2 A2; do
  oct=$(echo "$root" | tr 23 34)
  bass="$bass $root:1 $root:0.5 $root:0.5 $oct:1 $root:1"
done
arp=""
for chord in "A4 C5 E5 C5" "F4 A4 C5 A4" "C5 E5 G5 E5" "G4 B4 D5 B4" \
             "A4 C5 E5 C5" "F4 A4 C5 A4" "G4 B4 D5 B4" "A4 C5 E5 A5"; do
  arp="$arp $(for n in $chord $chord; do printf '%s:0.5 ' "$n"; done)"
done
hat=""
for _ in $(seq 32); do hat="$hat -:0.5 C8:0.5"; done

part lead pluck -4 "$lead" fade q 0.005 0 0.08
part bass sawtooth -3 "$bass" fade q 0.005 0 0.05 lowpass 700
part arp triangle -7 "$arp" fade q 0.004 0 0.2
part hat whitenoise -24 "$hat" fade l 0.001 0 0.24 highpass 6000

# Each side gets its own room; the parts never cross to the other channel.
sox "$work/lead.wav" "$work/left.wav" pad 0 1.5 reverb 35 50 60
sox -m "$work/bass.wav" "$work/arp.wav" "$work/hat.wav" "$work/right.wav" pad 0 1.5 reverb 25 50 50
sox -M "$work/left.wav" "$work/right.wav" "$work/stereo.wav" gain -n -1.5 fade t 0 0 1.2
lame --quiet -m s -b 128 --resample 44.1 "$work/stereo.wav" "$out"
