#!/usr/bin/env bash
# Times `tavrel-cli gif` against GraphicsMagick, compares its quality with ffmpeg's per-frame
# palette pipeline, and compares its file size with `gifsicle -O3` run over our own GIF and with
# ffmpeg's GIF. Four kinds are 60 frames of 128 x 128 cut from generated sheets:
#   photo    photographs: blurred fractal plasma with fine noise (tens of thousands of colours)
#   smooth   smooth shading: soft gradients, blurred blobs and glows, no noise
#   aapixel  pixel art with anti-aliased edges: outlined shapes on a 16-colour palette, drawn
#            with anti-aliasing, so every frame has more than 256 colours
#   pixel    pure pixel art: 8 x 8 blocks of a 24-colour palette, which must stay exact
# Three kinds are real sprite animations on transparency (alpha only 0 or 255, pixel art that
# must stay exact), taken from the Debian package pingus-data (GPL-2+), fetched with
# `apt-get download` and unpacked under the output folder:
#   walk     images/pingus/player0/walker.png: 8 x 2 cells of 32 x 32, a walk cycle each way
#   effect   images/pingus/player0/bomber.png: 16 x 1 cells of 32 x 32, a countdown and explosion
#   spin     images/pingus/player0/tumble.png: 8 x 1 cells of 32 x 32, a figure turning over
# The sprite kinds are written with --transparent. Frames are compared after putting both the
# source and the decoded GIF over magenta, so a box around a sprite counts as an error.
# The aim, per kind: tavrel's mean PSNR at least ffmpeg's, tavrel's time at most two thirds of
# GraphicsMagick's, tavrel's file at most as large as `gifsicle -O3` of it and as ffmpeg's, and
# the pixel art kinds exact.
#
# Usage: bench/gif_bench.sh [BUILD_DIR]   (default: build; tavrel-cli is built there if missing)
# Environment: RUNS (hyperfine runs per command, default 10).
# Results go to bench-out/gif/ under the build folder; a summary is printed at the end.
set -euo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
CLI="$BUILD/src/cli/tavrel-cli"
OUT="$BUILD/bench-out/gif"
RUNS="${RUNS:-10}"
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-/tmp/runtime-$(id -u)}"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

# Tools this benchmark needs beyond the project's own packages.
need=()
command -v gm >/dev/null || need+=(graphicsmagick)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
command -v hyperfine >/dev/null || need+=(hyperfine)
command -v convert >/dev/null || need+=(imagemagick)
command -v bc >/dev/null || need+=(bc)
command -v jq >/dev/null || need+=(jq)
command -v gifsicle >/dev/null || need+=(gifsicle)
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

# The sprite package is kept beside the output folder, so later runs need not fetch it again.
PKG="$BUILD/bench-out/pingus-data"
if [ ! -d "$PKG/root" ]; then
  rm -rf "$PKG"
  mkdir -p "$PKG"
  (cd "$PKG" && apt-get download pingus-data)
  dpkg-deb -x "$PKG"/pingus-data_*.deb "$PKG/root"
fi
SPRITES="$PKG/root/usr/share/games/pingus/data/images/pingus/player0"

cd "$OUT"

KINDS=(photo smooth aapixel pixel walk effect spin)
EXACT=(pixel walk effect spin)
declare -A GRID COUNT OPTS
for kind in photo smooth aapixel pixel; do GRID[$kind]="--columns 10 --rows 6" COUNT[$kind]=60; done
for kind in walk effect spin; do OPTS[$kind]="--transparent"; done
cp "$SPRITES/walker.png" walk.png
GRID[walk]="--columns 8 --rows 2" COUNT[walk]=16
cp "$SPRITES/bomber.png" effect.png
GRID[effect]="--columns 16 --rows 1" COUNT[effect]=16
cp "$SPRITES/tumble.png" spin.png
GRID[spin]="--columns 8 --rows 1" COUNT[spin]=8

# Sheets of 10 x 6 cells of 128 x 128 pixels. $RANDOM is seeded, so every run draws the same.
convert -seed 7 -size 1280x768 plasma:fractal -blur 0x3 -attenuate 0.4 +noise Gaussian \
  -depth 8 PNG24:photo.png

# The drawing lists are built in this shell: a subshell would seed $RANDOM afresh.
RANDOM=11
blobs=""
for _ in $(seq 1 90); do
  x=$((RANDOM % 1280)) y=$((RANDOM % 768)) r=$((20 + RANDOM % 60))
  printf -v line 'fill #%02x%02x%02x circle %d,%d %d,%d' $((RANDOM % 256)) $((RANDOM % 256)) \
    $((RANDOM % 256)) "$x" "$y" $((x + r)) "$y"
  blobs+="$line"$'\n'
done
glows=""
for _ in $(seq 1 120); do
  x=$((RANDOM % 1280)) y=$((RANDOM % 768)) r=$((3 + RANDOM % 10))
  printf -v line 'fill #%02x%02x%02x circle %d,%d %d,%d' $((128 + RANDOM % 128)) \
    $((128 + RANDOM % 128)) $((128 + RANDOM % 128)) "$x" "$y" $((x + r)) "$y"
  glows+="$line"$'\n'
done
convert -size 768x1280 'gradient:#102040-#d08030' -rotate 90 -draw "$blobs" -blur 0x18 \
  \( -size 1280x768 xc:black -draw "$glows" -blur 0x6 \) -compose screen -composite \
  -depth 8 PNG24:smooth.png

RANDOM=3
palette=(1a1c2c 5d275d b13e53 ef7d57 ffcd75 a7f070 38b764 257179 29366f 3b5dc9 41a6f6 73eff7
  f4f4f4 94b0c2 566c86 333c57)
shapes=""
for _ in $(seq 1 1400); do
  x=$((RANDOM % 1280)) y=$((RANDOM % 768)) r=$((4 + RANDOM % 20)) c=${palette[$((RANDOM % 16))]}
  case $((RANDOM % 3)) in
    0) shape="circle $x,$y $((x + r)),$y" ;;
    1) shape="polygon $x,$y $((x + 2 * r)),$((y + r / 2)) $((x + r / 3)),$((y + 2 * r))" ;;
    2) shape="roundrectangle $x,$y $((x + 2 * r)),$((y + r)) 5,5" ;;
  esac
  shapes+="fill #$c $shape"$'\n'
done
convert -size 1280x768 'xc:#333c57' -stroke '#1a1c2c' -strokewidth 1.5 -draw "$shapes" \
  -depth 8 PNG24:aapixel.png

convert -seed 7 -size 160x96 xc:gray +noise Random -colors 24 -scale 800% -depth 8 PNG24:pixel.png

# Sources are compared as seen over magenta; opaque frames are unchanged by it.
MATTE=(-background '#ff00ff' -alpha remove -alpha off)
for kind in "${KINDS[@]}"; do
  # shellcheck disable=SC2086 # the grid options are split on purpose
  "$CLI" frames "$kind.png" ${GRID[$kind]} --name "$kind" -o "$kind" >/dev/null
  frames=()
  mkdir -p "$kind/matte"
  for i in $(seq 0 $((COUNT[$kind] - 1))); do
    frames+=("$kind/frames/${kind}_$i.png")
    convert "$kind/frames/${kind}_$i.png" "${MATTE[@]}" "$kind/matte/$i.png"
  done
  printf '%s\n' "${frames[@]}" >"$kind.list"
done

echo "== Time (hyperfine) =="
timed=()
for kind in "${KINDS[@]}"; do
  timed+=(-n "tavrel $kind"
    "$CLI gif $kind.png ${GRID[$kind]} ${OPTS[$kind]:-} --fps 10 -o tavrel_$kind.gif")
  timed+=(-n "gm $kind" "gm convert -delay 10 -loop 0 $(tr '\n' ' ' <"$kind.list") gm_$kind.gif")
done
hyperfine --warmup 2 --runs "$RUNS" --export-markdown time.md --export-json time.json "${timed[@]}"

echo "== ffmpeg per-frame palettes (for quality) =="
for kind in "${KINDS[@]}"; do
  ffmpeg -loglevel error -y -framerate 10 -start_number 0 -i "$kind/frames/${kind}_%d.png" \
    -filter_complex "[0:v]split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=floyd_steinberg" \
    -loop 0 "ffmpeg_$kind.gif"
done

echo "== gifsicle -O3 over our GIFs (for size) =="
for kind in "${KINDS[@]}"; do
  gifsicle -O3 "tavrel_$kind.gif" -o "gifsicle_$kind.gif"
done

# Mean PSNR (dB) of the decoded frames of a GIF against the source frames, both over magenta;
# identical frames count as 99 dB. Prints "mean not_exact bytes".
psnr() {
  local gif="$1" kind="$2" dir
  dir="$(mktemp -d)"
  convert "$gif" -coalesce "${MATTE[@]}" "$dir/f_%d.png"
  local sum=0 differ=0 n=0
  for i in $(seq 0 $((COUNT[$kind] - 1))); do
    local src="$kind/matte/$i.png" dec="$dir/f_$i.png" p ae
    p=$(compare -metric PSNR -alpha off "$src" "$dec" null: 2>&1 || true)
    ae=$(compare -metric AE -alpha off "$src" "$dec" null: 2>&1 || true)
    case "$p" in inf* | 0) p=99 ;; esac
    [ "$ae" != "0" ] && differ=$((differ + 1))
    sum=$(echo "$sum + $p" | bc -l)
    n=$((n + 1))
  done
  rm -rf "$dir"
  printf '%.3f %d %d\n' "$(echo "$sum / $n" | bc -l)" "$differ" "$(stat -c %s "$gif")"
}

# Mean time in seconds of a hyperfine command by its name.
mean_time() {
  jq -r --arg n "$1" '.results[] | select(.command == $n) | .mean' time.json
}

echo "== Quality =="
{
  for kind in "${KINDS[@]}"; do
    for tool in tavrel gifsicle ffmpeg gm; do
      read -r mean differ bytes < <(psnr "${tool}_$kind.gif" "$kind")
      printf '%-8s %-8s mean PSNR %7.3f dB, frames not exact %2d/%d, %8d bytes\n' \
        "$kind" "$tool" "$mean" "$differ" "${COUNT[$kind]}" "$bytes"
      printf '%s %s %s %s %s\n' "$kind" "$tool" "$mean" "$differ" "$bytes" >>quality.dat
    done
  done
} | tee quality.txt
echo
cat time.md
echo
echo "== Summary (aim: PSNR tavrel - ffmpeg >= 0 dB, time tavrel / gm <= 0.667," \
  "size tavrel / gifsicle -O3 <= 1 and tavrel / ffmpeg <= 1) =="
printf '%-8s %9s %9s %9s %8s %8s %8s %6s %9s %9s %9s %6s %6s %7s %s\n' kind "tavrel dB" \
  "ffmpeg dB" "gm dB" "diff dB" "tavrel s" "gm s" "t/gm" "tavrel B" "gifsic B" "ffmpeg B" \
  "/gifs" "/ffm" verdict note
for kind in "${KINDS[@]}"; do
  q() { awk -v k="$kind" -v t="$1" -v f="$2" '$1 == k && $2 == t { print $f }' quality.dat; }
  pt=$(q tavrel 3) pf=$(q ffmpeg 3) pg=$(q gm 3) differ=$(q tavrel 4)
  bt=$(q tavrel 5) bs=$(q gifsicle 5) bf=$(q ffmpeg 5)
  tt=$(mean_time "tavrel $kind") tg=$(mean_time "gm $kind")
  diff=$(echo "$pt - $pf" | bc -l)
  ratio=$(echo "$tt / $tg" | bc -l)
  rs=$(echo "$bt / $bs" | bc -l) rf=$(echo "$bt / $bf" | bc -l)
  verdict=met
  if [ "$(echo "$diff < 0" | bc -l)" = 1 ] || [ "$(echo "$ratio > 0.667" | bc -l)" = 1 ] ||
    [ "$(echo "$rs > 1" | bc -l)" = 1 ] || [ "$(echo "$rf > 1" | bc -l)" = 1 ]; then
    verdict=MISSED
  fi
  note=""
  if [[ " ${EXACT[*]} " == *" $kind "* ]]; then
    note="frames not exact: $differ/${COUNT[$kind]}"
    [ "$differ" = 0 ] || verdict=MISSED
  fi
  printf '%-8s %9.3f %9.3f %9.3f %+8.3f %8.4f %8.4f %6.3f %9d %9d %9d %6.3f %6.3f %7s %s\n' \
    "$kind" "$pt" "$pf" "$pg" "$diff" "$tt" "$tg" "$ratio" "$bt" "$bs" "$bf" "$rs" "$rf" \
    "$verdict" "$note"
done | tee summary.txt
grep -q MISSED summary.txt && echo "Aim missed on at least one kind." || echo "Aim met on every kind."
