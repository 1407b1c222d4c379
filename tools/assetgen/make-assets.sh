#!/bin/sh
# Recreates every file of assets/ but the fonts: builds assetgen, lets it draw the pictures
# in full colour, turns them into the formats the player loads with ImageMagick's convert,
# and makes the demo track with sox and lame. Needs the Debian packages imagemagick, netpbm,
# sox, lame and qt6-base-dev.
#
#   tools/assetgen/make-assets.sh [ASSETS_DIR]      (default: assets/ of this tree)
#
# ASSETGEN_BUILD names the scratch build folder (default /tmp/corvanta-assetgen-build);
# ASSETGEN_NO_TRACK=1 leaves the demo track out.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
assets=${1:-$root/assets}
build=${ASSETGEN_BUILD:-/tmp/corvanta-assetgen-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" >/dev/null
gen=$build/assetgen

"$gen" draw "$root/assets/fonts" "$work"

# Every picture the window shows is drawn at 1x (the plain name) and at 1.5x, 2x and 3x
# ("artwork@2x.gif"), each from the drawing itself, in the same format.
for tag in "" @1.5x @2x @3x; do
  # The artwork: 255 opaque colours chosen by the quantizer (the transparent part flattened
  # onto a colour the body already has, so it costs no entry); then black where the artwork
  # is transparent, a colour no opaque pixel keeps. pamtogif marks black transparent and
  # sorts the palette by red, green and blue, so the transparent entry is index 0.
  convert "$work/artwork$tag.png" -background 'rgb(34,52,124)' -alpha remove -alpha off \
    +dither -colors 255 "PNG24:$work/artwork-colours.png"
  "$gen" gifprep "$work/artwork$tag.png" "$work/artwork-colours.png" "$work/artwork.ppm"
  pamtogif -quiet -sort -interlace -transparent==rgb:00/00/00 "$work/artwork.ppm" >"$assets/artwork$tag.gif"

  # Bitmaps: plain 24-bit BMP with the classic 40-byte header.
  convert "$work/strip$tag.png" -alpha off -type TrueColor "BMP3:$assets/strip$tag.bmp"
  for n in 1 2 3 4 5 6 7; do
    convert "$work/volume$n$tag.png" -alpha off -type TrueColor "BMP3:$assets/volume$n$tag.bmp"
  done

  # The knob: a GIF without a transparent entry.
  convert "$work/knob$tag.png" -alpha off +dither -colors 256 "$assets/knob$tag.gif"

  # Icons: 8-bit (up to 255 colours and the transparent mask) or 4-bit (15 and the mask).
  # "-type Palette..." keeps convert from writing a grey picture as a 32-bit icon.
  convert "$work/radio$tag.png" +dither -colors 255 -type PaletteAlpha "$assets/radio$tag.ico"
  convert "$work/notes$tag.png" -alpha off -dither FloydSteinberg -colors 256 -type Palette "$assets/notes$tag.ico"
  convert "$work/masks$tag.png" +dither -colors 15 -type PaletteAlpha "$assets/masks$tag.ico"
done

# The cursor: ImageMagick writes an icon file; a cursor file is the same with resource type
# 2 at byte 2 and, in the directory entry, the hot spot in place of planes and bit count
# (bytes 10 and 12, little-endian). The hot spot is the arrow's centre, (16, 16).
convert "$work/cursor.png" +dither -colors 15 -type PaletteAlpha "ICO:$work/cursor.ico"
cp "$work/cursor.ico" "$assets/strip.cur"
printf '\002\000' | dd of="$assets/strip.cur" bs=1 seek=2 conv=notrunc status=none
printf '\020\000\020\000' | dd of="$assets/strip.cur" bs=1 seek=10 conv=notrunc status=none

# The application's icon at the desktop's sizes (installed into the hicolor theme and
# carried by the window): PNG with alpha, as drawn.
mkdir -p "$assets/icons"
for size in 16 32 48 64 128 256; do
  cp "$work/icon$size.png" "$assets/icons/corvanta-$size.png"
done

[ -n "${ASSETGEN_NO_TRACK:-}" ] || "$here/demo-track.sh" "$assets/demo.mp3"
