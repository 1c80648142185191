#!/usr/bin/env bash
# Times `tavrel-cli gif` against GraphicsMagick and compares its quality with ffmpeg's
# per-frame palette pipeline, on 60 frames of 128 x 128 cut from a photographic sheet and 60
# from a pixel-art sheet.
#
# Usage: bench/gif_bench.sh [BUILD_DIR]   (default: build; tavrel-cli is built there if missing)
# Results go to bench-out/gif/ under the build folder; a summary is printed at the end.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
CLI="$BUILD/src/cli/tavrel-cli"
OUT="$BUILD/bench-out/gif"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Tools this benchmark needs beyond the project's own packages.
need=()
command -v gm >/dev/null || need+=(graphicsmagick)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v convert >/dev/null || need+=(imagemagick)
if [ "${#need[@]}" -gt 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi

if [ ! -x "$CLI" ]; then
  cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
  cmake --build "$BUILD" --target tavrel-cli
fi

rm -rf "$OUT"
mkdir -p "$OUT"
cd "$OUT"

# Sheets of 10 x 6 cells of 128 x 128 pixels.
# Photographic: smooth fractal plasma with a blur and fine noise (tens of thousands of colours).
convert -seed 7 -size 1280x768 plasma:fractal -blur 0x3 -attenuate 0.4 +noise Gaussian \
  -depth 8 PNG24:photo.png
# Pixel art: blocks of 8 x 8 pixels from a 24-colour palette.
convert -seed 7 -size 160x96 xc:gray +noise Random -colors 24 -scale 800% -depth 8 PNG24:pixel.png

GRID=(--columns 10 --rows 6)
for kind in photo pixel; do
  "$CLI" frames "$kind.png" "${GRID[@]}" --name "$kind" -o "$kind" >/dev/null
  frames=()
  for i in $(seq 0 59); do frames+=("$kind/frames/${kind}_$i.png"); done
  printf '%s\n' "${frames[@]}" >"$kind.list"
done

echo "== Time (hyperfine) =="
hyperfine --warmup 2 --runs 10 --export-markdown time.md \
  -n "tavrel-cli photo" "$CLI gif photo.png ${GRID[*]} --fps 10 -o tavrel_photo.gif" \
  -n "gm photo" "gm convert -delay 10 -loop 0 $(tr '\n' ' ' <photo.list) gm_photo.gif" \
  -n "tavrel-cli pixel" "$CLI gif pixel.png ${GRID[*]} --fps 10 -o tavrel_pixel.gif" \
  -n "gm pixel" "gm convert -delay 10 -loop 0 $(tr '\n' ' ' <pixel.list) gm_pixel.gif"

echo "== ffmpeg per-frame palettes (for quality) =="
for kind in photo pixel; do
  ffmpeg -loglevel error -y -framerate 10 -start_number 0 -i "$kind/frames/${kind}_%d.png" \
    -filter_complex "[0:v]split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=floyd_steinberg" \
    -loop 0 "ffmpeg_$kind.gif"
done

# Mean PSNR (dB) of the decoded frames of a GIF against the source frames; identical frames
# count as 99 dB. Also prints how many frames differ in any pixel.
psnr() {
  local gif="$1" kind="$2" dir
  dir="$(mktemp -d)"
  convert "$gif" -coalesce -alpha off "$dir/f_%d.png"
  local sum=0 differ=0 n=0
  for i in $(seq 0 59); do
    local src="$kind/frames/${kind}_$i.png" dec="$dir/f_$i.png" p ae
    p=$(compare -metric PSNR -alpha off "$src" "$dec" null: 2>&1 || true)
    ae=$(compare -metric AE -alpha off "$src" "$dec" null: 2>&1 || true)
    case "$p" in inf* | 0) p=99 ;; esac
    [ "$ae" != "0" ] && differ=$((differ + 1))
    sum=$(echo "$sum + $p" | bc -l)
    n=$((n + 1))
  done
  rm -rf "$dir"
  printf '%-22s mean PSNR %6.2f dB, frames not exact: %d/%d, size %d bytes\n' \
    "$gif" "$(echo "$sum / $n" | bc -l)" "$differ" "$n" "$(stat -c %s "$gif")"
}

command -v bc >/dev/null || { echo "bc is needed for the PSNR means" >&2; exit 1; }
echo "== Quality =="
for kind in photo pixel; do
  for gif in "tavrel_$kind.gif" "ffmpeg_$kind.gif" "gm_$kind.gif"; do
    psnr "$gif" "$kind"
  done
done | tee quality.txt
echo
cat time.md
