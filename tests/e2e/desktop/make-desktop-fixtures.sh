#!/usr/bin/env bash
# tests/e2e/desktop/make-desktop-fixtures.sh STEPS.mp3 OUTDIR
#
# The desktop tests' files, made from the e2e fixture steps.mp3 (its pitch tells the
# second heard):
#   tagged.mp3    steps.mp3 behind an ID3v2.4 tag (UTF-8): title, artist, album, track 3 of
#                 12, and a front cover (a 2 x 2 PNG)
#   ünïcode.mp3   steps.mp3 under a name that needs percent-escapes in a URI
#   notmp3.mp3    text under an .mp3 name
#   unreadable.mp3  steps.mp3, mode 000
#   queue/        files handed over together, each a 2 s sine at its own pitch: "1 low.mp3"
#                 400 Hz, "2 mid.mp3" 600 Hz, "3 high.mp3" 800 Hz; "bad.mp3", text; and
#                 sub/4.mp3, 1000 Hz, in a subfolder
set -euo pipefail

steps=${1:?usage: make-desktop-fixtures.sh STEPS.mp3 OUTDIR}
out=${2:?usage: make-desktop-fixtures.sh STEPS.mp3 OUTDIR}
mkdir -p "$out"

python3 - "$steps" "$out/tagged.mp3" <<'PY'
import struct
import sys
import zlib

def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

def frame(name, text):
    body = b"\x03" + text.encode("utf-8")
    return name.encode() + syncsafe(len(body)) + b"\x00\x00" + body

def png(width, height):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\x00" + b"\xc0\x40\x20" * width for _ in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")

def picture(data):
    body = b"\x00image/png\x00\x03\x00" + data
    return b"APIC" + syncsafe(len(body)) + b"\x00\x00" + body

frames = (frame("TIT2", "Harbour Lights Über") + frame("TPE1", "The Null Sinks") + frame("TALB", "Recorded Monitor")
          + frame("TRCK", "3/12") + picture(png(2, 2)))
tag = b"ID3\x04\x00\x00" + syncsafe(len(frames)) + frames
with open(sys.argv[1], "rb") as f:
    audio = f.read()
with open(sys.argv[2], "wb") as f:
    f.write(tag + audio)
PY
cp "$steps" "$out/ünïcode.mp3"
echo "these are not the sounds you are looking for" > "$out/notmp3.mp3"
cp "$steps" "$out/unreadable.mp3"
chmod 000 "$out/unreadable.mp3"

mkdir -p "$out/queue/sub"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/corvanta-desktop-fixtures.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
tone() {  # tone HZ FILE
  sox -n -r 44100 -c 2 -b 16 "$tmp/t.wav" synth 2 sine "$1" vol 0.5
  lame --quiet --noreplaygain -b 128 "$tmp/t.wav" "$2"
}
tone 400 "$out/queue/1 low.mp3"
tone 600 "$out/queue/2 mid.mp3"
tone 800 "$out/queue/3 high.mp3"
tone 1000 "$out/queue/sub/4.mp3"
echo "no sound in here" > "$out/queue/bad.mp3"
