#!/usr/bin/env bash
# Times `tavrel-cli gif` against GraphicsMagick and compares its quality with ffmpeg's
# per-frame palette pipeline, on 60 frames of 128 x 128 cut from generated sheets of four kinds:
#   photo    photographs: blurred fractal plasma with fine noise (tens of thousands of colours)
#   smooth   smooth shading: soft gradients, blurred blobs and glows, no noise
#   aapixel  pixel art with anti-aliased edges: outlined shapes on a 16-colour palette, drawn
#            with anti-aliasing, so every frame has more than 256 colours
#   pixel    pure pixel art: 8 x 8 blocks of a 24-colour palette, which must stay exact
# The aim, per kind: tavrel's mean PSNR at least ffmpeg's, and tavrel's time at most two thirds
# of GraphicsMagick's.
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

KINDS=(photo smooth aapixel pixel)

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

GRID=(--columns 10 --rows 6)
for kind in "${KINDS[@]}"; do
  "$CLI" frames "$kind.png" "${GRID[@]}" --name "$kind" -o "$kind" >/dev/null
  frames=()
  for i in $(seq 0 59); do frames+=("$kind/frames/${kind}_$i.png"); done
  printf '%s\n' "${frames[@]}" >"$kind.list"
done

echo "== Time (hyperfine) =="
timed=()
for kind in "${KINDS[@]}"; do
  timed+=(-n "tavrel $kind" "$CLI gif $kind.png ${GRID[*]} --fps 10 -o tavrel_$kind.gif")
  timed+=(-n "gm $kind" "gm convert -delay 10 -loop 0 $(tr '\n' ' ' <"$kind.list") gm_$kind.gif")
done
hyperfine --warmup 2 --runs "$RUNS" --export-markdown time.md --export-json time.json "${timed[@]}"

echo "== ffmpeg per-frame palettes (for quality) =="
for kind in "${KINDS[@]}"; do
  ffmpeg -loglevel error -y -framerate 10 -start_number 0 -i "$kind/frames/${kind}_%d.png" \
    -filter_complex "[0:v]split[a][b];[a]palettegen=stats_mode=single[p];[b][p]paletteuse=new=1:dither=floyd_steinberg" \
    -loop 0 "ffmpeg_$kind.gif"
done

# Mean PSNR (dB) of the decoded frames of a GIF against the source frames; identical frames
# count as 99 dB. Prints "mean not_exact bytes".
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
  printf '%.3f %d %d\n' "$(echo "$sum / $n" | bc -l)" "$differ" "$(stat -c %s "$gif")"
}

# Mean time in seconds of a hyperfine command by its name.
mean_time() {
  jq -r --arg n "$1" '.results[] | select(.command == $n) | .mean' time.json
}

echo "== Quality =="
{
  for kind in "${KINDS[@]}"; do
    for tool in tavrel ffmpeg gm; do
      read -r mean differ bytes < <(psnr "${tool}_$kind.gif" "$kind")
      printf '%-8s %-7s mean PSNR %7.3f dB, frames not exact %2d/60, %8d bytes\n' \
        "$kind" "$tool" "$mean" "$differ" "$bytes"
      printf '%s %s %s %s\n' "$kind" "$tool" "$mean" "$differ" >>quality.dat
    done
  done
} | tee quality.txt
echo
cat time.md
echo
echo "== Summary (aim: PSNR tavrel - ffmpeg >= 0 dB, time tavrel / gm <= 0.667) =="
printf '%-8s %9s %9s %9s %8s %8s %8s %8s %7s %s\n' kind "tavrel dB" "ffmpeg dB" "gm dB" \
  "diff dB" "tavrel s" "gm s" ratio verdict note
for kind in "${KINDS[@]}"; do
  q() { awk -v k="$kind" -v t="$1" -v f="$2" '$1 == k && $2 == t { print $f }' quality.dat; }
  pt=$(q tavrel 3) pf=$(q ffmpeg 3) pg=$(q gm 3) differ=$(q tavrel 4)
  tt=$(mean_time "tavrel $kind") tg=$(mean_time "gm $kind")
  diff=$(echo "$pt - $pf" | bc -l)
  ratio=$(echo "$tt / $tg" | bc -l)
  verdict=met
  if [ "$(echo "$diff < 0" | bc -l)" = 1 ] || [ "$(echo "$ratio > 0.667" | bc -l)" = 1 ]; then
    verdict=MISSED
  fi
  note=""
  if [ "$kind" = pixel ]; then
    note="frames not exact: $differ/60"
    [ "$differ" = 0 ] || verdict=MISSED
  fi
  printf '%-8s %9.3f %9.3f %9.3f %+8.3f %8.4f %8.4f %8.3f %7s %s\n' "$kind" "$pt" "$pf" "$pg" \
    "$diff" "$tt" "$tg" "$ratio" "$verdict" "$note"
done | tee summary.txt
grep -q MISSED summary.txt && echo "Aim missed on at least one kind." || echo "Aim met on every kind."
