#!/usr/bin/env bash
# Writes the seed corpora of the fuzz targets: small valid files of each kind, plus a few
# hostile headers. Nothing is downloaded. Usage: fuzz/make_seeds.sh OUT_DIR
set -euo pipefail
out="$(realpath -m "$1")"
rm -rf "$out"
mkdir -p "$out"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Pictures drawn by ImageMagick: every format the readers take, with and without alpha,
# animated GIF with delays and a loop count, JPEG with an EXIF orientation.
cd "$work"
convert -size 8x8 gradient:red-blue p_rgb.png
convert -size 8x8 xc:none -fill '#0f08' -draw 'rectangle 2,2 5,5' PNG32:p_rgba.png
convert -size 6x4 gradient: -colors 4 PNG8:p_palette.png
convert -size 5x3 gradient: -depth 16 PNG48:p_16bit.png
convert -size 8x8 gradient:white-black -quality 80 j_plain.jpg
convert -size 8x4 gradient:yellow-green j_orient6.jpg
convert -size 8x8 gradient:red-blue -interlace JPEG j_progressive.jpg
convert -size 4x4 xc:red g_still.gif
convert -delay 7 -loop 3 -dispose Background -size 6x6 xc:red xc:none \
  \( -size 3x3 xc:blue -repage 6x6+2+2 \) g_anim.gif
convert -size 4x3 gradient:cyan-magenta BMP3:b_24.bmp
convert -size 4x3 xc:'#f008' BMP:b_32.bmp
python3 "$here/picture_seeds.py" "$work"

for t in fuzz_sheet_load fuzz_batch_picture; do
  mkdir -p "$out/$t"
  cp "$work"/*.png "$work"/*.jpg "$work"/*.gif "$work"/*.bmp "$out/$t/"
done

python3 "$here/text_seeds.py" "$out"
